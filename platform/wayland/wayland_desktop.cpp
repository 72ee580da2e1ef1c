// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/wayland_desktop.h"

namespace orvane::platform {

// Opens the connection first, then lends it to events, input and applications, which member order
// destroys before the connection.
WaylandDesktop::WaylandDesktop(LinuxDesktop& desktop, double idleLimit)
    : connection(WaylandConnection::open(waylandAnswerLimit)),
      events(*connection),
      input(*connection, idleLimit, desktop.clock, desktop.input),
      applications(*connection, desktop.entries) {}

}  // namespace orvane::platform
