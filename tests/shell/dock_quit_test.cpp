// SPDX-License-Identifier: GPL-3.0-or-later
// Every way out of Orvane puts the desktop's dock back, shown against Xfce's real settings
// daemon on the test desktop's bus.

#include <gtest/gtest.h>

#include <QProcess>
#include <fstream>

#include "tests/platform/desktop_session.h"
#include "tests/platform/x11_test_support.h"
#include "tests/shell/dock_guard_support.h"
#include "tests/shell/orvane_process.h"
#include "tests/shell/shell_support.h"
#include "tests/shell/xfce_panels.h"

namespace orvane::testing {
namespace {

class DockQuitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ORVANE_REQUIRE_DESKTOP();
        if (!std::filesystem::exists(xfconfQuery))
            GTEST_SKIP() << "xfconf is missing";
        probe = std::make_unique<X11Probe>();
        setUpXfcePanels();
    }

    void TearDown() override { removeXfcePanels(); }

    std::unique_ptr<X11Probe> probe;
};

TEST_F(DockQuitTest, TerminationSignalRestoresTheDock) {
    OrvaneProcess orvane;
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    EXPECT_EQ(orvane.terminate(), 0);
    EXPECT_EQ(dockAutoHide(), "0");
    EXPECT_TRUE(dockSessionClosed(orvane));
}

TEST_F(DockQuitTest, ControlQRestoresTheDock) {
    OrvaneProcess orvane;
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    // The shortcut works in any of Orvane's windows; a second start opens the settings window.
    OrvaneProcess second;
    ASSERT_TRUE(second.start());
    second.waitForExit();
    std::vector<xcb_window_t> settings;
    ASSERT_TRUE(eventually([&] {
        for (const auto window : windowsNamed(*probe, orvane.processId(), "Orvane")) {
            if (probe->activeWindow() == window)
                settings = {window};
        }
        return !settings.empty();
    }));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_TRUE(orvane.waitForExit());
    EXPECT_EQ(dockAutoHide(), "0");
    EXPECT_TRUE(dockSessionClosed(orvane));
}

TEST_F(DockQuitTest, AfterACrashTheNextRunRestoresTheOriginalSetting) {
    OrvaneProcess orvane;
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    // Without its guard (say the guard died with the session) only the next run can repair it.
    for (const auto guard : dockGuardsOf(orvane.processId())) {
        ::kill(static_cast<pid_t>(guard), SIGKILL);
    }
    orvane.kill();
    EXPECT_EQ(dockAutoHide(), "2") << "a killed run cannot restore";
    EXPECT_FALSE(dockSessionClosed(orvane)) << "the marker survives the crash";

    // The same home again: the next run finds the marker and keeps the first original.
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    EXPECT_EQ(orvane.terminate(), 0);
    EXPECT_EQ(dockAutoHide(), "0");
    EXPECT_TRUE(dockSessionClosed(orvane));
}

}  // namespace
}  // namespace orvane::testing
