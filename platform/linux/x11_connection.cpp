// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_connection.h"

#include <poll.h>
#include <sched.h>
#include <xcb/xcbext.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string_view>

namespace orvane::platform::x11 {

namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(Atom::count)> atomNames{
    "UTF8_STRING",
    "_NET_CLIENT_LIST",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_PID",
    "_NET_WM_NAME",
    "_NET_WM_ICON",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_STICKY",
    "_NET_WM_DESKTOP",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_ALLOWED_ACTIONS",
    "_NET_WM_ACTION_MOVE",
    "_NET_WM_ACTION_RESIZE",
    "_NET_FRAME_EXTENTS",
    "_NET_MOVERESIZE_WINDOW",
    "_GTK_APPLICATION_ID",
};

xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}

}  // namespace

Connection::Connection() {
    xcb_connection_t* connection = qtConnection();
    if (!connection)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    connection_ = connection;
    root_ = screen->root;

    // An atom stays what it is for the server's lifetime, so one set serves every service on
    // Qt's connection: each of them would otherwise wait for the same answers again.
    static xcb_connection_t* internedFor = nullptr;
    static std::array<xcb_atom_t, static_cast<std::size_t>(Atom::count)> interned{};
    if (internedFor == connection_) {
        atoms_ = interned;
        return;
    }
    std::array<xcb_intern_atom_cookie_t, atomNames.size()> cookies{};
    for (std::size_t i = 0; i < atomNames.size(); ++i) {
        cookies[i] = xcb_intern_atom(
            connection_, 0, static_cast<std::uint16_t>(atomNames[i].size()), atomNames[i].data());
    }
    bool complete = true;
    const auto by = deadline();
    for (std::size_t i = 0; i < atomNames.size(); ++i) {
        const auto reply = await<xcb_intern_atom_reply_t>(cookies[i], by);
        atoms_[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        complete = complete && reply;
    }
    if (!complete) {
        connection_ = nullptr;
        return;
    }
    internedFor = connection_;
    interned = atoms_;
}

void* Connection::awaitReply(unsigned int sequence, Deadline by) const {
    if (!connection_)
        return nullptr;
    xcb_flush(connection_);
    // Qt's event thread does the reading and files the reply in xcb's queue; this thread only
    // looks there. It sleeps between looks rather than yielding or polling the socket: the
    // socket stays readable until Qt's thread has read it, so either would spin, and spinning
    // cost more CPU than all the rest of an idle run. A local server answers within a look or
    // two; the deadline bounds a stalled one. The first look comes sooner: a local server's
    // answer is usually there by then, and a start that asks a dozen questions before its first
    // map would otherwise wait a whole slice for each.
    const timespec firstSlice{0, 20'000};
    const timespec slice{0, 100'000};
    for (const timespec* wait = &firstSlice;; wait = &slice) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_, sequence, &reply, &error)) {
            std::free(error);
            return reply;
        }
        if (xcb_connection_has_error(connection_) || std::chrono::steady_clock::now() >= by) {
            xcb_discard_reply(connection_, sequence);
            return nullptr;
        }
        nanosleep(wait, nullptr);
    }
}

xcb_get_property_cookie_t Connection::requestProperty(xcb_window_t window, xcb_atom_t property,
                                                      std::uint32_t maxLongs) const {
    return xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                            maxLongs);
}

bool Connection::watchRootProperties() const {
    const auto attributes =
        await<xcb_get_window_attributes_reply_t>(xcb_get_window_attributes(connection_, root_));
    if (!attributes)
        return false;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (mask != attributes->your_event_mask)
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    return true;
}

void Connection::sendToRoot(xcb_window_t window, Atom type,
                            const std::array<std::uint32_t, 5>& data) const {
    if (!connection_)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
    // xcb_send_event copies a fixed 32-byte event.
    static_assert(sizeof event == 32);
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

std::vector<std::uint32_t> items(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 32)
        return {};
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply)) / 4;
    return {first, first + count};
}

std::string bytes(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 8)
        return {};
    const auto* first = static_cast<const char*>(xcb_get_property_value(reply));
    return {first, static_cast<std::size_t>(xcb_get_property_value_length(reply))};
}

bool normalWindow(const Connection& x11, const std::vector<std::uint32_t>& types, bool transient) {
    constexpr std::array others{
        Atom::netWmWindowTypeDialog,  Atom::netWmWindowTypeUtility, Atom::netWmWindowTypeToolbar,
        Atom::netWmWindowTypeMenu,    Atom::netWmWindowTypeSplash,  Atom::netWmWindowTypeDock,
        Atom::netWmWindowTypeDesktop,
    };
    for (const auto type : types) {
        if (type == x11.atom(Atom::netWmWindowTypeNormal))
            return true;
        for (const auto other : others) {
            if (type == x11.atom(other))
                return false;
        }
    }
    return !transient;
}

bool contains(const std::vector<std::uint32_t>& items, xcb_atom_t atom) {
    return std::find(items.begin(), items.end(), atom) != items.end();
}

}  // namespace orvane::platform::x11
