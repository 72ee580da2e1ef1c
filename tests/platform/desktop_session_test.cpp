// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/desktop_session.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace {

// The fixture's promise to every desktop test: a display with an EWMH window manager and a
// private bus on which a notification server answers.
TEST(DesktopSession, OffersWindowManagerAndNotificationServer) {
    ORVANE_REQUIRE_DESKTOP();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    // The first screen of the display; its root window carries the window manager's property.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    EXPECT_EQ(screen->width_in_pixels, 1440);
    EXPECT_EQ(screen->height_in_pixels, 900);

    constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    // xcb allocates replies with malloc and leaves them to the caller, hence free as the deleter.
    // The length leaves out the terminating null. The 0 creates an atom that does not exist yet,
    // so a missing window manager shows up in the property below and not here.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                              nullptr),
        &std::free);
    ASSERT_NE(atom, nullptr);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> check(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    ASSERT_NE(check, nullptr);
    // The property holds one window ID of 32 bits, which is 4 bytes; when it is not set the length
    // is 0.
    EXPECT_EQ(xcb_get_property_value_length(check.get()), 4) << "no window manager runs";

    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    EXPECT_TRUE(bus.interface()->isServiceRegistered("org.freedesktop.Notifications").value());
}

}  // namespace
