// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_panel.h"

#include <QWindow>
#include <array>
#include <cstdint>

#include "platform/linux/x11_connection.h"

namespace orvane::platform {

// Writes the window type, the states and the desktop straight onto the native window as
// properties, each replacing what was there. winId() creates the native window if there is none
// yet, so the properties have something to sit on.
void makeDockWindow(QWindow& window) {
    const x11::Connection x11;
    if (!x11.usable())
        return;
    xcb_connection_t* c = x11.get();
    const auto id = static_cast<xcb_window_t>(window.winId());
    using x11::Atom;

    const xcb_atom_t dock = x11.atom(Atom::netWmWindowTypeDock);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, x11.atom(Atom::netWmWindowType),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // Qt keeps state atoms it does not manage itself when it maps the window, so these survive.
    const std::array<xcb_atom_t, 4> states{
        x11.atom(Atom::netWmStateAbove), x11.atom(Atom::netWmStateSticky),
        x11.atom(Atom::netWmStateSkipTaskbar), x11.atom(Atom::netWmStateSkipPager)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, x11.atom(Atom::netWmState), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    // The window manager specification reserves this desktop number for a window shown on all of
    // them.
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, x11.atom(Atom::netWmDesktop),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    // xcb buffers requests, and nothing here waits for a reply that would push them out.
    xcb_flush(c);
}

}  // namespace orvane::platform
