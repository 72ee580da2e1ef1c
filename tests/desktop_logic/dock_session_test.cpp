// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dock_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fake/fake_system.h"

namespace orvane {
namespace {

using Keys = std::map<std::string, std::string>;
using Commands = std::vector<std::string>;

// A dock whose setting behaves as the session's texts say: absent, "1", "0" or another value.
// Reads print a line end after the value, as the tools do.
class FakeDock final : public DockBackend {
  public:
    // Two failures look different to the session: a tool that cannot start gives notStarted, an
    // absent setting gives status 1 with no output. toolMissing is tested first, so a dock at "0"
    // whose tool is missing still reads as a failure and its original is recorded as "missing".
    platform::ProcessOutcome read() override {
        commands.push_back("read");
        if (toolMissing)
            return {platform::Processes::notStarted, {}};
        if (!setting)
            return {1, {}};
        return {0, *setting + lineEnd};
    }
    int hide() override {
        commands.push_back("hide");
        return change(hideStatus, "1");
    }
    int writeBack(const std::string& value) override {
        // The command is logged before the status is known, so a failed attempt still shows in
        // commands.
        commands.push_back("write " + value);
        // A boolean written as false reads back as "0", so "write false" followed by read() gives
        // "0\n". Other values, such as "intelligently", are stored unchanged.
        return change(writeStatus, value == "false" ? "0" : value);
    }
    int remove() override {
        commands.push_back("delete");
        // Passing no value makes a successful delete leave the setting absent, so the next read()
        // exits with 1.
        return change(removeStatus, std::nullopt);
    }
    // Changes no setting, so the tests can only see that a restart was asked for and where it came
    // in the order.
    void restart() override { commands.push_back("restart"); }

    std::optional<std::string> setting;
    // Added to the value on each successful read. The cases vary it to show that neither the
    // hidden check nor the recorded original depends on it: "1 \r\n" must count as "1".
    std::string lineEnd = "\n";
    bool toolMissing = false;
    // A status other than 0 makes that one command fail and leaves the setting as it was, while
    // the other commands keep working.
    int hideStatus = 0;
    int writeStatus = 0;
    int removeStatus = 0;
    Commands commands;

  private:
    // Shared end of the three writing commands. The setting changes only on status 0, so after a
    // failed hide a dock at "0" still reads "0" and the session has nothing to undo.
    int change(int status, std::optional<std::string> value) {
        if (toolMissing)
            return platform::Processes::notStarted;
        if (status == 0)
            setting = std::move(value);
        return status;
    }
};

// The exact contents of the settings while a session is open. The original is the trimmed reading,
// or the word "missing" when the read failed.
Keys openKeys(const std::string& original) {
    return {{DockSession::originalKey, original}, {DockSession::marker, "true"}};
}

// One full run from enter to restore, with the commands expected in each half. An empty arrange or
// during means that the step is skipped.
struct RunCase {
    std::string name;
    std::optional<std::string> before;
    std::function<void(FakeDock&)> arrange;  // before the run
    std::function<void(FakeDock&)> during;   // between enter and restore
    Commands enterCommands;
    Keys keysWhileOpen;
    Commands restoreCommands;
    std::optional<std::string> after;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class OneRun : public testing::TestWithParam<RunCase> {};

// Besides the commands, this checks that the session counts as managed and has stored its keys
// even when hiding failed, and that restore removes the keys even when the write-back failed.
TEST_P(OneRun, EntersAndRestores) {
    const RunCase& c = GetParam();
    platform::FakeSettings settings;
    FakeDock dock;
    dock.setting = c.before;
    if (c.arrange)
        c.arrange(dock);
    DockSession session(settings, dock);

    session.enter();
    EXPECT_EQ(dock.commands, c.enterCommands);
    EXPECT_EQ(settings.values, c.keysWhileOpen);
    EXPECT_TRUE(session.managed());

    // Acts as the user or another program would: it changes the setting directly, so no command is
    // logged for it.
    if (c.during)
        c.during(dock);
    // Drops the commands of enter, so that restoreCommands lists only what restore itself ran.
    dock.commands.clear();
    session.restore();
    EXPECT_EQ(dock.commands, c.restoreCommands);
    EXPECT_EQ(dock.setting, c.after);
    EXPECT_TRUE(settings.values.empty());
    EXPECT_FALSE(session.managed());
}

// Restore reads first and writes only while the dock still reads "1". In shownWritesFalseNotZero,
// enter records "0", hides and restarts; restore reads "1", writes false and restarts, which ends
// at "0". In userTurnedAutoHideOff, restore reads "0" and leaves the user's choice alone. A
// restart follows only a write that succeeded, hence none after a failed hide or write-back.
INSTANTIATE_TEST_SUITE_P(
    Docks, OneRun,
    testing::Values(RunCase{"alreadyHidden", "1", {}, {}, {"read"}, openKeys("1"), {"read"}, "1"},
                    RunCase{"settingMissing",
                            std::nullopt,
                            {},
                            {},
                            {"read", "hide", "restart"},
                            openKeys("missing"),
                            {"read", "delete", "restart"},
                            std::nullopt},
                    RunCase{"shownWritesFalseNotZero",
                            "0",
                            {},
                            {},
                            {"read", "hide", "restart"},
                            openKeys("0"),
                            {"read", "write false", "restart"},
                            "0"},
                    RunCase{"otherValueWrittenBackAsItWas",
                            "intelligently",
                            {},
                            {},
                            {"read", "hide", "restart"},
                            openKeys("intelligently"),
                            {"read", "write intelligently", "restart"},
                            "intelligently"},
                    RunCase{"trailingLineEndStillCountsAsHidden",
                            "1",
                            [](FakeDock& d) { d.lineEnd = " \r\n"; },
                            {},
                            {"read"},
                            openKeys("1"),
                            {"read"},
                            "1"},
                    RunCase{"noLineEnd",
                            "0",
                            [](FakeDock& d) { d.lineEnd = ""; },
                            {},
                            {"read", "hide", "restart"},
                            openKeys("0"),
                            {"read", "write false", "restart"},
                            "0"},
                    RunCase{"userTurnedAutoHideOff",
                            "0",
                            {},
                            [](FakeDock& d) { d.setting = "0"; },
                            {"read", "hide", "restart"},
                            openKeys("0"),
                            {"read"},
                            "0"},
                    RunCase{"settingDeletedDuringTheRun",
                            "0",
                            {},
                            [](FakeDock& d) { d.setting = std::nullopt; },
                            {"read", "hide", "restart"},
                            openKeys("0"),
                            {"read"},
                            std::nullopt},
                    RunCase{"hideFailsSoNoRestart",
                            "0",
                            [](FakeDock& d) { d.hideStatus = 1; },
                            {},
                            {"read", "hide"},
                            openKeys("0"),
                            {"read"},
                            "0"},
                    RunCase{"writeBackFailsSoNoRestart",
                            "0",
                            [](FakeDock& d) { d.writeStatus = 1; },
                            {},
                            {"read", "hide", "restart"},
                            openKeys("0"),
                            {"read", "write false"},
                            "1"},
                    RunCase{"toolMissing",
                            "0",
                            [](FakeDock& d) { d.toolMissing = true; },
                            {},
                            {"read", "hide"},
                            openKeys("missing"),
                            {"read"},
                            "0"}),
    [](const auto& info) { return info.param.name; });

// The settings and the dock outlive the sessions made over them, so a second DockSession in a test
// stands for the next run of the program.
class DockSessionTest : public testing::Test {
  protected:
    platform::FakeSettings settings;
    FakeDock dock;
};

// Every write is synced to disk, so a session costs one write to open and one to close; a run
// that finds a session left open writes nothing until its quit.
TEST_F(DockSessionTest, WritesTheSessionKeysOnceEachWay) {
    dock.setting = "0";
    DockSession first(settings, dock);
    first.enter();
    EXPECT_EQ(settings.writes, 1);
    EXPECT_EQ(settings.values, openKeys("0"));
    first.restore();
    EXPECT_EQ(settings.writes, 2);

    // Plants an open session by hand, as a dead run would leave it, and sets the counter to zero
    // so that only the writes of the next session are counted.
    settings.values = openKeys("0");
    settings.writes = 0;
    DockSession next(settings, dock);
    next.enter();
    EXPECT_EQ(settings.writes, 0);
    next.restore();
    EXPECT_EQ(settings.writes, 1);
    EXPECT_TRUE(settings.values.empty());
}

TEST_F(DockSessionTest, ARunThatDiedIsRepairedByTheNextRunsQuit) {
    dock.setting = "0";
    {
        // The inner block destroys the session object, and the checks after it show that
        // destruction alone neither shows the dock nor removes the keys.
        DockSession crashed(settings, dock);
        crashed.enter();
    }  // no restore: the process died
    EXPECT_EQ(settings.values, openKeys("0"));
    EXPECT_EQ(dock.setting, "1");

    dock.commands.clear();
    DockSession next(settings, dock);
    next.enter();
    EXPECT_EQ(dock.commands, Commands{"read"});  // already hidden: nothing written
    EXPECT_EQ(settings.values, openKeys("0"));   // the original from before the crash is kept
    next.restore();
    // The list was not cleared after enter, so the first read belongs to enter and the other three
    // commands to restore.
    EXPECT_EQ(dock.commands, (Commands{"read", "read", "write false", "restart"}));
    EXPECT_EQ(dock.setting, "0");
    EXPECT_TRUE(settings.values.empty());
}

TEST_F(DockSessionTest, AMarkerLeftOpenIsRestoredEvenWithoutEnter) {
    dock.setting = std::nullopt;
    DockSession crashed(settings, dock);
    crashed.enter();
    DockSession next(settings, dock);
    dock.commands.clear();
    // Restore goes by the marker in the settings, not by whether this object entered. The original
    // was stored as "missing", so the setting is deleted instead of written.
    next.restore();
    EXPECT_EQ(dock.commands, (Commands{"read", "delete", "restart"}));
    EXPECT_EQ(dock.setting, std::nullopt);
    EXPECT_TRUE(settings.values.empty());
}

TEST_F(DockSessionTest, RestoringTwiceDoesItOnce) {
    dock.setting = "0";
    DockSession session(settings, dock);
    session.enter();
    session.restore();
    dock.commands.clear();
    // The first restore removed the marker, so the second one finds no open session and does not
    // even read the dock.
    session.restore();
    EXPECT_TRUE(dock.commands.empty());
    EXPECT_EQ(dock.setting, "0");
}

TEST_F(DockSessionTest, RestoreWithoutASessionDoesNothing) {
    // A hidden dock is not enough to make restore act: without the marker it may be the user's own
    // choice, and it must stay as it is.
    dock.setting = "1";
    DockSession session(settings, dock);
    session.restore();
    EXPECT_TRUE(dock.commands.empty());
}

TEST_F(DockSessionTest, EnteringTwiceInOneRunDoesItOnce) {
    dock.setting = "0";
    DockSession session(settings, dock);
    session.enter();
    dock.commands.clear();
    // The same object returns without a read. A new object over an open session does read the dock
    // once, as the test of a run that died shows.
    session.enter();
    EXPECT_TRUE(dock.commands.empty());
}

TEST_F(DockSessionTest, AMarkerThatIsNotTrueIsNoOpenSession) {
    // The leftover original "1" must not survive: with the marker not true, enter records the
    // current "0" in its place. Keeping "1" would leave the dock hidden after the quit.
    settings.values = {{DockSession::originalKey, "1"}, {DockSession::marker, "false"}};
    dock.setting = "0";
    DockSession session(settings, dock);
    session.enter();
    EXPECT_EQ(settings.values, openKeys("0"));
}

TEST_F(DockSessionTest, AnOpenSessionWithoutItsOriginalRestoresAsMissing) {
    // Without its original, the session is closed as if the setting had been absent before: the
    // hidden dock's setting is deleted, which gives the desktop its default back.
    settings.values = {{DockSession::marker, "true"}};
    dock.setting = "1";
    DockSession session(settings, dock);
    session.restore();
    EXPECT_EQ(dock.commands, (Commands{"read", "delete", "restart"}));
    EXPECT_TRUE(settings.values.empty());
}

}  // namespace
}  // namespace orvane
