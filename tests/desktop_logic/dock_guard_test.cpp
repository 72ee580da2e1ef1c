// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dock_guard.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fake/fake_session_lock.h"
#include "platform/fake/fake_system.h"

namespace orvane {
namespace {

using Keys = std::map<std::string, std::string>;
using Commands = std::vector<std::string>;

// A dock setting that is absent, "1", "0" or another value, read with a line end as the tools
// print it.
class FakeDock final : public DockBackend {
  public:
    platform::ProcessOutcome read() override {
        commands.push_back("read");
        return setting ? platform::ProcessOutcome{0, *setting + "\n"}
                       : platform::ProcessOutcome{1, {}};
    }
    int hide() override {
        commands.push_back("hide");
        setting = "1";
        return 0;
    }
    int writeBack(const std::string& value) override {
        commands.push_back("write " + value);
        setting = value == "false" ? "0" : value;
        return 0;
    }
    int remove() override {
        commands.push_back("delete");
        setting.reset();
        return 0;
    }
    void restart() override { commands.push_back("restart"); }

    std::optional<std::string> setting;
    Commands commands;
};

struct GuardCase {
    std::string name;
    bool lockHeldElsewhere = false;
    Keys keys;                        // what the ended run left in the settings file
    std::optional<std::string> dock;  // the dock's setting when the guard wakes
    GuardOutcome outcome;
    Commands commands;
    Keys keysAfter;
    std::optional<std::string> dockAfter;
};

void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.name;
}

Keys openKeys(const std::string& original) {
    return {{DockSession::originalKey, original}, {DockSession::marker, "true"}};
}

class GuardAfterARun : public testing::TestWithParam<GuardCase> {};

TEST_P(GuardAfterARun, ClosesOnlyASessionLeftOpen) {
    const GuardCase& c = GetParam();
    platform::FakeSessionLock lock;
    lock.heldElsewhere = c.lockHeldElsewhere;
    platform::FakeSettings settings;
    settings.values = c.keys;
    FakeDock dock;
    dock.setting = c.dock;

    EXPECT_EQ(closeLeftSession(lock, settings, dock), c.outcome);
    EXPECT_EQ(dock.commands, c.commands);
    EXPECT_EQ(settings.values, c.keysAfter);
    EXPECT_EQ(dock.setting, c.dockAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, GuardAfterARun,
    testing::Values(
        GuardCase{"quitCleanly", false, {}, "0", GuardOutcome::closedCleanly, {}, {}, "0"},
        // A run that quit before its session opened, or a marker that is not true.
        GuardCase{"markerNotTrue",
                  false,
                  {{DockSession::marker, "false"}, {DockSession::originalKey, "0"}},
                  "1",
                  GuardOutcome::closedCleanly,
                  {},
                  {{DockSession::marker, "false"}, {DockSession::originalKey, "0"}},
                  "1"},
        GuardCase{"diedWithTheDockHidden",
                  false,
                  openKeys("0"),
                  "1",
                  GuardOutcome::restored,
                  {"read", "write false", "restart"},
                  {},
                  "0"},
        GuardCase{"diedWhenTheSettingWasMissing",
                  false,
                  openKeys("missing"),
                  "1",
                  GuardOutcome::restored,
                  {"read", "delete", "restart"},
                  {},
                  std::nullopt},
        GuardCase{"diedWithAutoHideOnFromBefore",
                  false,
                  openKeys("1"),
                  "1",
                  GuardOutcome::restored,
                  {"read"},
                  {},
                  "1"},
        GuardCase{"userShowedTheDockMeanwhile",
                  false,
                  openKeys("0"),
                  "0",
                  GuardOutcome::restored,
                  {"read"},
                  {},
                  "0"},
        GuardCase{"markerWithoutOriginal",
                  false,
                  {{DockSession::marker, "true"}},
                  "1",
                  GuardOutcome::restored,
                  {"read", "delete", "restart"},
                  {},
                  std::nullopt},
        // A new Orvane took the lock first: the session is now its own, open and hiding.
        GuardCase{"newRunHoldsTheLock",
                  true,
                  openKeys("0"),
                  "1",
                  GuardOutcome::anotherRun,
                  {},
                  openKeys("0"),
                  "1"}),
    [](const auto& info) { return info.param.name; });

// A run that dies, its guard, and a new run started at the same moment, in both orders the
// session lock allows. Either way the new run hides the dock while it runs, and its quit brings
// back the setting from before the run that died.
class GuardAndNextRun : public testing::Test {
  protected:
    void SetUp() override {
        dock.setting = "0";
        DockSession died(settings, dock);
        died.enter();  // and never restored
        ASSERT_EQ(dock.setting, "1");
    }

    platform::FakeSettings settings;
    FakeDock dock;
    platform::FakeSessionLock guardLock;
};

TEST_F(GuardAndNextRun, GuardFirstThenTheNewRunRecordsTheRealOriginal) {
    EXPECT_EQ(closeLeftSession(guardLock, settings, dock), GuardOutcome::restored);
    EXPECT_EQ(dock.setting, "0");

    DockSession next(settings, dock);
    next.enter();
    EXPECT_EQ(settings.values, openKeys("0"));
    EXPECT_EQ(dock.setting, "1");
    next.restore();
    EXPECT_EQ(dock.setting, "0");
    EXPECT_TRUE(settings.values.empty());
}

TEST_F(GuardAndNextRun, NewRunFirstKeepsTheOriginalAndTheGuardLeaves) {
    guardLock.heldElsewhere = true;  // the new run holds it from before its enter
    DockSession next(settings, dock);
    next.enter();
    EXPECT_EQ(closeLeftSession(guardLock, settings, dock), GuardOutcome::anotherRun);
    EXPECT_EQ(dock.setting, "1") << "the guard must not show the dock under a running Orvane";
    EXPECT_EQ(settings.values, openKeys("0"));

    next.restore();
    EXPECT_EQ(dock.setting, "0");
    EXPECT_TRUE(settings.values.empty());
}

}  // namespace
}  // namespace orvane
