// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_screens.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>

#include "tests/platform/desktop_session.h"
#include "tests/platform/x11_test_support.h"

namespace orvane::platform {
namespace {

using orvane::testing::eventually;
using orvane::testing::X11Probe;

TEST(QtScreens, GivesThePrimaryScreensFrames) {
    ORVANE_REQUIRE_DESKTOP();
    QtScreens screens;
    const auto primary = screens.primary();
    // Stops here when there is no primary screen, since the lines below read through the result.
    ASSERT_TRUE(primary);
    // The size is that of the session the tests run in. With no panel reserving space, the visible
    // frame equals the whole one.
    EXPECT_EQ(primary->frame, (Rect{0, 0, 1440, 900}));
    EXPECT_EQ(primary->visibleFrame, (Rect{0, 0, 1440, 900}));
}

// A panel that reserves the bottom 40 pixels shrinks the visible frame, and the change is
// reported to current subscribers only; once the panel is gone the frame is whole again.
TEST(QtScreens, ReportsAStrutThatShrinksTheVisibleFrame) {
    ORVANE_REQUIRE_DESKTOP();
    QtScreens screens;
    int changes = 0;
    int endedChanges = 0;
    // Held to the end of the test, because the callback is reported to only as long as its
    // subscription lives.
    const Subscription subscription = screens.onChange([&] { ++changes; });
    Subscription ended = screens.onChange([&] { ++endedChanges; });
    // Ended before the first change, so its counter must still be 0 after the panel has been
    // reported.
    ended.reset();

    const X11Probe probe;
    xcb_connection_t* c = probe.connection();
    const xcb_window_t panel = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The panel spans the full width and starts at 860, so its 40 pixels end exactly at the bottom
    // edge, 900.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, panel, probe.root(), 0, 860, 1440, 40, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // The type and the strut are set before the window is mapped, so the window manager finds both
    // when it takes the panel in.
    const xcb_atom_t dock = probe.atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, panel, probe.atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // The first four numbers are the space taken at the left, right, top and bottom, followed by a
    // start and an end for each side. Here that is 40 at the bottom, from 0 to 1439, the last
    // pixel of the 1440 wide screen.
    const std::array<std::uint32_t, 12> strut{0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1439};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, panel, probe.atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, strut.size(), strut.data());
    xcb_map_window(c, panel);
    // xcb gathers requests in a buffer, and without the flush the wait below could pass with no
    // panel ever made.
    xcb_flush(c);

    // Waits for the report and the new frame together: 900 less the strut's 40 leaves a height of
    // 860.
    EXPECT_TRUE(eventually([&] {
        return changes > 0 && screens.primary()->visibleFrame == Rect{0, 0, 1440, 860};
    }));
    // A strut takes space from the visible frame only; the screen's own frame keeps its size.
    EXPECT_EQ(screens.primary()->frame, (Rect{0, 0, 1440, 900}));
    EXPECT_EQ(endedChanges, 0);

    // Counted afresh, so the second wait needs a report of the panel's removal and cannot be met
    // by the earlier one.
    changes = 0;
    xcb_destroy_window(c, panel);
    xcb_flush(c);
    EXPECT_TRUE(eventually([&] {
        return changes > 0 && screens.primary()->visibleFrame == Rect{0, 0, 1440, 900};
    }));
}

}  // namespace
}  // namespace orvane::platform
