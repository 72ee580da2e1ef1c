// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace orvane::platform::x11 {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The atoms the X11 services use, interned together.
enum class Atom : std::size_t {
    utf8String,
    netClientList,
    netClientListStacking,
    netActiveWindow,
    netWmPid,
    netWmName,
    netWmIcon,
    netWmState,
    netWmStateHidden,
    netWmStateFullscreen,
    netWmStateSkipTaskbar,
    netWmStateSkipPager,
    netWmStateAbove,
    netWmStateSticky,
    netWmDesktop,
    netWmWindowType,
    netWmWindowTypeNormal,
    netWmWindowTypeDialog,
    netWmWindowTypeUtility,
    netWmWindowTypeToolbar,
    netWmWindowTypeMenu,
    netWmWindowTypeSplash,
    netWmWindowTypeDock,
    netWmWindowTypeDesktop,
    netWmAllowedActions,
    netWmActionMove,
    netWmActionResize,
    netFrameExtents,
    netMoveresizeWindow,
    gtkApplicationId,
    count
};

// Qt's own connection to the X server (no second client), with the atoms interned and every
// reply awaited for a bounded time: a stalled server must not hold the main thread. Usable only
// with a QGuiApplication on the xcb platform; otherwise every question goes unanswered.
class Connection {
  public:
    static constexpr int timeLimitMilliseconds = 150;

    Connection();

    bool usable() const { return connection_ != nullptr; }
    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(Atom atom) const { return atoms_[static_cast<std::size_t>(atom)]; }

    using Deadline = std::chrono::steady_clock::time_point;

    // When a question asked now must have its answer.
    static Deadline deadline() {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMilliseconds);
    }

    // The reply to a request sent before, or nothing when the server answered with an error or
    // not by the deadline. Requests sent together share one deadline, so a stalled server costs
    // one time limit, not one per request.
    template <class T, class Cookie>
    Reply<T> await(Cookie cookie, Deadline by = deadline()) const {
        return Reply<T>(static_cast<T*>(awaitReply(cookie.sequence, by)));
    }

    xcb_get_property_cookie_t requestProperty(xcb_window_t window, xcb_atom_t property,
                                              std::uint32_t maxLongs = 256) const;
    xcb_get_property_cookie_t requestProperty(xcb_window_t window, Atom property,
                                              std::uint32_t maxLongs = 256) const {
        return requestProperty(window, atom(property), maxLongs);
    }

    // Makes sure the root window's property changes reach this connection, without taking Qt's
    // other root events away (Qt usually listens to them already). False when the server did not
    // answer in time.
    bool watchRootProperties() const;

    // Sends a client message to the root window, as EWMH requests to the window manager go.
    void sendToRoot(xcb_window_t window, Atom type, const std::array<std::uint32_t, 5>& data) const;

  private:
    void* awaitReply(unsigned int sequence, Deadline by) const;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, static_cast<std::size_t>(Atom::count)> atoms_{};
};

// The 32-bit items of a property (windows, atoms, cardinals); empty for any other format.
std::vector<std::uint32_t> items(const xcb_get_property_reply_t* reply);

// The bytes of an 8-bit property (text); empty for any other format.
std::string bytes(const xcb_get_property_reply_t* reply);

// Whether a window with these _NET_WM_WINDOW_TYPE atoms is an ordinary application window: the
// first type known here decides; without one, a transient window is a dialog and any other is
// normal (xterm sets no type at all).
bool normalWindow(const Connection& x11, const std::vector<std::uint32_t>& types, bool transient);

bool contains(const std::vector<std::uint32_t>& items, xcb_atom_t atom);

}  // namespace orvane::platform::x11
