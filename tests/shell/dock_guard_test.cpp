// SPDX-License-Identifier: GPL-3.0-or-later
// When Orvane dies without quitting, its dock guard puts the desktop's dock back at once, shown
// against Xfce's real settings daemon on the test desktop's bus.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/desktop_session.h"
#include "tests/platform/x11_test_support.h"
#include "tests/shell/dock_guard_support.h"
#include "tests/shell/orvane_process.h"
#include "tests/shell/shell_support.h"
#include "tests/shell/xfce_panels.h"

namespace orvane::testing {
namespace {

constexpr int restoreBound = 5'000;

class DockGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ORVANE_REQUIRE_DESKTOP();
        if (!std::filesystem::exists(xfconfQuery))
            GTEST_SKIP() << "xfconf is missing";
        probe = std::make_unique<X11Probe>();
        setUpXfcePanels();
    }

    void TearDown() override { removeXfcePanels(); }

    // The guard Orvane started to watch this run.
    static std::optional<std::int64_t> guard(const OrvaneProcess& orvane) {
        std::vector<std::int64_t> found;
        eventually([&] { return !(found = dockGuardsOf(orvane.processId())).empty(); });
        if (found.size() != 1)
            return std::nullopt;
        return found.front();
    }

    // Whether the guard has ended (it is Orvane's child, reaped by init, not by the test).
    static bool ended(std::int64_t guard) {
        return eventually([&] { return !alive(guard); });
    }

    std::unique_ptr<X11Probe> probe;
};

TEST_F(DockGuardTest, AKilledRunGetsItsDockBackWithoutAnotherRun) {
    OrvaneProcess orvane;
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    const auto watching = guard(orvane);
    ASSERT_TRUE(watching);
    EXPECT_FALSE(dockSessionClosed(orvane));

    orvane.kill();
    EXPECT_TRUE(eventually([&] { return dockAutoHide() == "0"; }, restoreBound))
        << "the dock still hides: " << dockAutoHide().value_or("(unset)");
    EXPECT_TRUE(ended(*watching));
    EXPECT_TRUE(dockSessionClosed(orvane));
}

TEST_F(DockGuardTest, AfterAQuitTheGuardEndsAndTouchesNothing) {
    OrvaneProcess orvane;
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    const auto watching = guard(orvane);
    ASSERT_TRUE(watching);

    EXPECT_EQ(orvane.terminate(), 0);
    EXPECT_TRUE(ended(*watching));
    EXPECT_EQ(dockAutoHide(), "0");
    EXPECT_TRUE(dockSessionClosed(orvane));
}

// Orvane picks its toolkit platform for itself alone: the programs it starts, its guard first,
// get the session's environment as it was.
TEST_F(DockGuardTest, TheGuardInheritsNoToolkitPlatformChoice) {
    OrvaneProcess orvane;
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    const auto watching = guard(orvane);
    ASSERT_TRUE(watching);
    std::ifstream file("/proc/" + std::to_string(*watching) + "/environ", std::ios::binary);
    std::vector<std::string> qtVariables;
    for (std::string entry; std::getline(file, entry, '\0');) {
        if (entry.starts_with("QT_QPA_") || entry.starts_with("QT_WAYLAND_"))
            qtVariables.push_back(entry);
    }
    EXPECT_TRUE(qtVariables.empty()) << ::testing::PrintToString(qtVariables);
}

// The guard waits all day beside Orvane: it maps the C library and nothing more, not even the
// C++ runtime, whose pages and relocations would cost more than the guard itself.
TEST_F(DockGuardTest, TheWaitingGuardMapsNothingButTheCLibrary) {
    OrvaneProcess orvane;
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    const auto watching = guard(orvane);
    ASSERT_TRUE(watching);
    std::ifstream maps("/proc/" + std::to_string(*watching) + "/maps");
    std::vector<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos || line.find(".so") == std::string::npos)
            continue;
        const std::string library = line.substr(line.rfind('/') + 1);
        if (!library.starts_with("libc.so") && !library.starts_with("ld-linux") &&
            std::find(libraries.begin(), libraries.end(), library) == libraries.end())
            libraries.push_back(library);
    }
    EXPECT_TRUE(libraries.empty()) << ::testing::PrintToString(libraries);
}

// A new run started the moment the old one is killed: whichever of it and the old run's guard
// takes the session first, the dock hides while the new run runs and comes back at its quit.
TEST_F(DockGuardTest, ARunStartedRightAfterTheKillKeepsItsDockHidden) {
    OrvaneProcess orvane;
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    const auto watching = guard(orvane);
    ASSERT_TRUE(watching);

    orvane.kill();
    ASSERT_TRUE(startOnXfce(*probe, orvane));
    EXPECT_TRUE(ended(*watching));
    EXPECT_EQ(dockAutoHide(), "2") << "the old run's guard showed the new run's dock";
    EXPECT_FALSE(dockSessionClosed(orvane));

    EXPECT_EQ(orvane.terminate(), 0);
    EXPECT_EQ(dockAutoHide(), "0");
    EXPECT_TRUE(dockSessionClosed(orvane));
}

}  // namespace
}  // namespace orvane::testing
