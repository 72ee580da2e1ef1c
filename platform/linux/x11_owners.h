// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/res.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/x11_connection.h"

namespace orvane::platform::x11 {

// What a window and the X server say about the program that made it.
struct OwnerFacts {
    std::optional<std::uint32_t> windowPid;  // _NET_WM_PID
    std::optional<std::uint32_t> clientPid;  // of its connection, by the X Resource extension
    std::string machine;                     // WM_CLIENT_MACHINE
};

// The application a window belongs to, as the running list keys it: a process of this machine
// where the window names it (_NET_WM_PID) or the server knows its connection's (Tk, Xt and
// Athena programs set no _NET_WM_PID); otherwise the X client that made the window, as the
// negative of its resource base, so that it never meets a process ID. A window of another
// machine is always its client: a process ID from there means nothing here, and the local end of
// its connection (ssh's forwarding) is not the program. 0 when neither is known.
std::int64_t applicationOf(const OwnerFacts& facts, std::uint32_t window, std::string_view host,
                           std::uint32_t resourceMask);

// Finds the application of windows, each in one bounded round trip that several windows share.
class WindowOwners {
  public:
    // Learns once, within the time limit, whether the server answers client ID questions.
    explicit WindowOwners(const Connection& x11);

    struct Question {
        std::uint32_t window = XCB_WINDOW_NONE;
        xcb_get_property_cookie_t pid{};
        xcb_get_property_cookie_t machine{};
        std::optional<xcb_res_query_client_ids_cookie_t> client;
    };

    // Sends the questions about a window without waiting; answer() collects them.
    Question ask(std::uint32_t window) const;
    // The window's application key (applicationOf); nothing when the window's own properties went
    // unanswered (it is gone, or the server stalls).
    std::optional<std::int64_t> answer(const Question& question, Connection::Deadline by) const;

  private:
    const Connection& x11_;
    std::string host_;
    std::uint32_t resourceMask_ = 0;
    bool clientIds_ = false;
};

}  // namespace orvane::platform::x11
