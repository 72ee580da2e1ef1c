// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_window_control.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb_icccm.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include "desktop/window_keeper.h"
#include "platform/fake/fakes.h"
#include "platform/linux/gio_desktop_entries.h"
#include "platform/linux/x11_applications.h"
#include "platform/linux/x11_input.h"
#include "tests/platform/desktop_session.h"
#include "tests/platform/x11_test_support.h"

namespace orvane::platform {
namespace {

using orvane::testing::eventually;
using orvane::testing::requestsDuring;
using orvane::testing::X11Probe;
using orvane::testing::Xterm;

// Lets Qt hand over whatever the X server reported meanwhile.
void settle() {
    // Runs for the full 300 ms even when no event is waiting, because a report that may never come
    // gives nothing to wait for.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

class X11WindowControlTest : public ::testing::Test {
  protected:
    void SetUp() override { ORVANE_REQUIRE_DESKTOP(); }

    // Makes the window the active one, as a click would.
    void focus(xcb_window_t window) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = probe.atom("_NET_ACTIVE_WINDOW");
        // Source indication 2 presents the request as a pager's, that is, a direct action of the
        // user. A window manager may refuse focus to a request that an ordinary application makes
        // for itself.
        event.data.data32[0] = 2;
        // The message names the window but goes to the root with the substructure masks, since
        // that is where the window manager listens for such requests.
        xcb_send_event(probe.connection(), 0, probe.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(probe.connection());
        // The window manager acts in its own time, so the change is awaited. A fatal failure here
        // leaves only this helper; the calling test carries on.
        ASSERT_TRUE(eventually([&] { return probe.activeWindow() == window; }));
    }

    // Constructed before SetUp runs. When Qt isn't running on X11 its connection stays null, and
    // its queries can't be used.
    X11Probe probe;
    X11WindowControl control;
};

TEST_F(X11WindowControlTest, MovesAndResizesTheFocusedWindow) {
    Xterm xterm({"-geometry", "60x20+50+60"});
    const xcb_window_t id = xterm.window(probe);
    ASSERT_NE(id, 0u);
    focus(id);
    EXPECT_TRUE(control.trusted());

    const auto window = control.focusedWindow(xterm.processId());
    ASSERT_TRUE(window);
    EXPECT_EQ(*window, id);
    // The xterm has the focus, so asking on behalf of this test's own process must find nothing.
    EXPECT_FALSE(control.focusedWindow(getpid()));
    EXPECT_EQ(control.kind(*window), WindowKind::standard);
    // Compared with false instead of negated, because an empty answer would pass a negated check
    // too.
    EXPECT_EQ(control.minimised(*window), false);
    EXPECT_EQ(control.fullScreen(*window), false);
    EXPECT_EQ(control.canMove(*window), true);
    EXPECT_EQ(control.canResize(*window), true);
    const auto before = control.frame(*window);
    ASSERT_TRUE(before);
    EXPECT_GT(before->width, 0);

    const Rect wanted{300, 180, 700, 450};
    ASSERT_TRUE(control.setSize(*window, wanted.width, wanted.height));
    ASSERT_TRUE(control.setPosition(*window, wanted.x, wanted.y));

    xcb_size_hints_t hints{};
    ASSERT_TRUE(xcb_icccm_get_wm_normal_hints_reply(
        probe.connection(), xcb_icccm_get_wm_normal_hints(probe.connection(), id), &hints,
        nullptr));
    // A terminal is sized in whole character cells, so the window manager may round the request
    // down to a step. With a step of 6, a wanted width of 700 accepts 695 to 700. A program that
    // sets no step leaves 0 here, which becomes 1 and so demands the exact size.
    const double widthStep = std::max(1, hints.width_inc);
    const double heightStep = std::max(1, hints.height_inc);
    // The position must match exactly, while the size may fall short by less than one step. An
    // unreadable frame counts as not settled yet.
    const auto settled = [&] {
        const auto now = control.frame(*window);
        return now && now->x == wanted.x && now->y == wanted.y && now->width <= wanted.width &&
               now->width > wanted.width - widthStep && now->height <= wanted.height &&
               now->height > wanted.height - heightStep;
    };
    EXPECT_TRUE(eventually(settled))
        << "frame " << control.frame(*window)->x << ", " << control.frame(*window)->y << ", "
        << control.frame(*window)->width << " x " << control.frame(*window)->height;
}

TEST_F(X11WindowControlTest, ReportsMinimisedAndFullScreenWindows) {
    // A window that starts minimised is still managed, so the probe can find it in the client list
    // by its process id.
    Xterm minimised({"-iconic"});
    Xterm full({"-fullscreen"});
    const xcb_window_t minimisedId = minimised.window(probe);
    const xcb_window_t fullId = full.window(probe);
    ASSERT_NE(minimisedId, 0u);
    ASSERT_NE(fullId, 0u);

    // The states arrive some time after the window is listed, hence the wait. An empty answer
    // isn't equal to true, so it keeps the loop going.
    EXPECT_TRUE(eventually([&] { return control.minimised(minimisedId) == true; }));
    EXPECT_EQ(control.fullScreen(minimisedId), false);
    EXPECT_TRUE(eventually([&] { return control.fullScreen(fullId) == true; }));
    EXPECT_EQ(control.minimised(fullId), false);
    // The session's screen is expected to be 1440 by 900, the same size the keeper test below
    // passes as its screen.
    EXPECT_TRUE(eventually([&] { return control.frame(fullId) == Rect{0, 0, 1440, 900}; }));
}

TEST_F(X11WindowControlTest, TellsDialogsFromStandardWindows) {
    QWidget main;
    main.resize(400, 300);
    main.show();
    // The parent makes this a transient window of main, which is what sets it apart for the window
    // manager.
    QDialog dialog(&main);
    dialog.resize(200, 100);
    dialog.show();
    ASSERT_TRUE(eventually(
        [&] { return main.windowHandle()->isExposed() && dialog.windowHandle()->isExposed(); }));
    EXPECT_EQ(control.kind(main.winId()), WindowKind::standard);
    EXPECT_EQ(control.kind(dialog.winId()), WindowKind::other);
}

TEST_F(X11WindowControlTest, AKeeperFiringWithNoChangeSinceTheLastAsksTheServerNothing) {
    GioDesktopEntries entries{{"/usr/share/applications"}};
    X11Applications applications{entries};
    X11Input input;
    FakeTimers timers;
    FakeClock clock;
    WindowKeeper keeper({timers, clock, input, applications, control}, getpid());
    const Rect screen{0, 0, 1440, 900};
    // The bar fills the bottom edge of the screen: 846 + 54 = 900.
    const Rect bar{0, 846, 1440, 54};

    Xterm xterm({"-geometry", "60x20+50+60"});
    const xcb_window_t id = xterm.window(probe);
    ASSERT_NE(id, 0u);
    focus(id);
    // The 5-second listing knows the xterm as an application with an ordinary window.
    ASSERT_TRUE(eventually([&] {
        const auto apps = applications.running();
        return std::any_of(apps.begin(), apps.end(), [&](const RunningApp& app) {
            return app.processId == xterm.processId();
        });
    }));

    // This is Qt's own connection, and requestsDuring counts only what is sent on it.
    xcb_connection_t* connection = probe.connection();
    // The first repair may ask the server whatever it needs. Settling afterwards lets the reports
    // it causes arrive before the counts are taken as the baseline.
    keeper.repair(screen, bar);
    settle();
    // The change counts that let the keeper's timer skip a firing stay as long as nothing is
    // reported.
    const auto applicationChanges = applications.changes();
    const auto windowChanges = control.changes();
    // Counts that convert to false would make the equality checks below prove nothing.
    ASSERT_TRUE(applicationChanges && windowChanges);
    for (int firing = 0; firing < 3; ++firing) {
        EXPECT_EQ(requestsDuring(connection, [&] { keeper.repair(screen, bar); }), 0u)
            << "firing " << firing;
        // A report caused by one firing would be handled here, so it would show up as requests in
        // the next firing or as a changed count after the loop.
        settle();
    }
    EXPECT_EQ(applications.changes(), applicationChanges);
    EXPECT_EQ(control.changes(), windowChanges);

    // A move is reported, so the next firing reads the window again and sees where it went.
    const auto before = control.frame(id);
    ASSERT_TRUE(before);
    ASSERT_TRUE(control.setPosition(id, 120, 140));
    // The move has to come back from the server before the count and the frame can be expected to
    // differ.
    ASSERT_TRUE(eventually([&] { return control.frame(id) != before; }));
    EXPECT_NE(control.changes(), windowChanges);
    const auto moved = control.frame(id);
    EXPECT_EQ(moved->x, 120);
    EXPECT_EQ(moved->y, 140);
    settle();
    // The count has moved on since the baseline, yet this firing must still send nothing and must
    // leave the window at 120, 140.
    EXPECT_EQ(requestsDuring(connection, [&] { keeper.repair(screen, bar); }), 0u);
    EXPECT_EQ(control.frame(id), moved);
}

TEST_F(X11WindowControlTest, AnswersNothingForAWindowThatDoesNotExist) {
    // An id that no client in the session is expected to own.
    const WindowHandle gone = 0x7ffffff;
    EXPECT_FALSE(control.kind(gone));
    EXPECT_FALSE(control.minimised(gone));
    EXPECT_FALSE(control.fullScreen(gone));
    EXPECT_FALSE(control.frame(gone));
    EXPECT_FALSE(control.canMove(gone));
    EXPECT_FALSE(control.canResize(gone));
    // A change to a missing window has to report failure, just as the questions above give no
    // answer.
    EXPECT_FALSE(control.setSize(gone, 300, 200));
}

}  // namespace
}  // namespace orvane::platform
