// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/linux/linux_desktop.h"
#include "platform/wayland/wayland_applications.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_events.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_window_control.h"

namespace orvane::platform {

// The services that a native Wayland session provides differently from X11, over one client
// connection of their own to the compositor; everything else stays the desktop's. Needs the
// QApplication; built after the desktop, which it must not outlive.
struct WaylandDesktop {
    // idleLimit: seconds without input after which the session counts as idle.
    WaylandDesktop(LinuxDesktop& desktop, double idleLimit);

    std::unique_ptr<WaylandConnection> connection;
    WaylandEvents events;
    WaylandInput input;
    WaylandApplications applications;
    WaylandWindowControl windows;
};

}  // namespace orvane::platform
