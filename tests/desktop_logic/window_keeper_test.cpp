// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window_keeper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fake/fake_windows.h"
#include "platform/fake/fakes.h"
#include "tests/desktop_logic/rect_printer.h"

namespace orvane {
namespace {

using platform::WindowHandle;
using platform::WindowKind;

// Window control that answers from knobs and logs every question in order.
class ScriptedWindows final : public platform::WindowControl {
  public:
    bool trusted() const override { return isTrusted; }
    void requestPermission() override { ++permissionRequests; }
    bool permissionPossible() const override { return possible; }
    // Logged by hand because the process id is recorded too, which lets a test check whose window
    // was asked for.
    std::optional<WindowHandle> focusedWindow(std::int64_t processId) override {
        log.push_back("focusedWindow");
        askedFor = processId;
        return focused;
    }
    // The handle is ignored here and in the questions below: the answer comes from the field
    // alone, whatever window is named.
    std::optional<WindowKind> kind(WindowHandle) override { return answer("kind", windowKind); }
    std::optional<bool> minimised(WindowHandle) override {
        return answer("minimised", isMinimised);
    }
    std::optional<bool> fullScreen(WindowHandle) override {
        return answer("fullScreen", isFullScreen);
    }
    std::optional<Rect> frame(WindowHandle) override { return answer("frame", windowFrame); }
    std::optional<bool> canMove(WindowHandle) override { return answer("canMove", movable); }
    std::optional<bool> canResize(WindowHandle) override { return answer("canResize", resizable); }
    // The request is recorded even when it is refused, and windowFrame is not changed. A later
    // repair therefore sees the old frame again, as with a window that ignores its orders.
    bool setSize(WindowHandle, double width, double height) override {
        log.push_back("setSize");
        sizes.push_back({width, height});
        return sizeAccepted;
    }
    bool setPosition(WindowHandle, double x, double y) override {
        log.push_back("setPosition");
        positions.push_back({x, y});
        return true;
    }
    // Not logged, so reading the count does not show up as a question about the window.
    std::optional<std::uint64_t> changes() const override { return changeCount; }

    bool isTrusted = true;
    bool possible = true;
    std::optional<WindowHandle> focused = 7;
    std::optional<WindowKind> windowKind = WindowKind::standard;
    // In these optional fields an empty value stands for a question that got no answer, which is
    // different from the answer false.
    std::optional<bool> isMinimised = false;
    std::optional<bool> isFullScreen = false;
    // Empty until a test supplies a frame; the fixture below starts with one that needs
    // correcting.
    std::optional<Rect> windowFrame;
    std::optional<bool> movable = true;
    std::optional<bool> resizable = true;
    bool sizeAccepted = true;
    // Empty by default, meaning that changes are not counted and the keeper cannot skip a firing
    // on the strength of this service.
    std::optional<std::uint64_t> changeCount;

    int permissionRequests = 0;
    std::int64_t askedFor = 0;
    std::vector<std::string> log;
    std::vector<std::pair<double, double>> sizes;
    std::vector<std::pair<double, double>> positions;

  private:
    // The return type follows the field, so an empty optional reaches the caller as an empty
    // optional.
    template <class T>
    T answer(const char* name, const T& value) {
        log.push_back(name);
        return value;
    }
};

// Differs from the process ids 1001 and 1002 used for other applications, so only a test that sets
// it on purpose meets the own-process check.
constexpr std::int64_t ownPid = 4242;
constexpr Rect screen{0, 25, 1440, 875};
constexpr Rect bottomBar{0, 846, 1440, 54};
constexpr Rect leftBar{0, 25, 54, 875};
constexpr Rect underTheBar{300, 700, 500, 300};  // moved up to y 546, size kept
constexpr Rect tooTall{200, 0, 600, 1000};       // shrunk to 600 x 821 at y 25

// GoogleTest builds a new fixture for each test, so logs, clock and remembered attempts do not
// carry over. The starting state passes every check and leads to a move; a test changes just the
// part it is about.
class KeeperTest : public testing::Test {
  protected:
    KeeperTest() {
        apps.front = platform::RunningApp{.processId = 1001,
                                          .localizedName = "XTerm",
                                          .desktopId = "debian-xterm",
                                          .desktopFilePath = std::nullopt,
                                          .iconName = "xterm",
                                          .regular = true};
        windows.windowFrame = underTheBar;
    }

    // Counts requested writes, including a refused resize.
    bool wrote() const { return !windows.sizes.empty() || !windows.positions.empty(); }

    // The fakes are declared before the keeper so that they are built first and destroyed last.
    // The keeper's destructor stops its timer and still needs them.
    platform::FakeTimers timers;
    platform::FakeClock clock;
    platform::FakeInput input;
    platform::FakeApplications apps;
    ScriptedWindows windows;
    WindowKeeper keeper{{timers, clock, input, apps, windows}, ownPid};
};

TEST_F(KeeperTest, MovesAWindowThatFitsWithoutResizingIt) {
    keeper.repair(screen, bottomBar);
    EXPECT_EQ(windows.askedFor, 1001);
    // The whole sequence is compared, so an extra question fails the test too. canResize is absent
    // because the size stays at 500 x 300; the new y is 846 - 300 = 546.
    EXPECT_EQ(windows.log,
              (std::vector<std::string>{"focusedWindow", "kind", "minimised", "fullScreen", "frame",
                                        "canMove", "setPosition"}));
    EXPECT_EQ(windows.positions, (std::vector<std::pair<double, double>>{{300, 546}}));
}

TEST_F(KeeperTest, ResizesBeforeMoving) {
    windows.windowFrame = tooTall;
    keeper.repair(screen, bottomBar);
    // With a height of 1000 against 821 free points the size has to change, which brings in
    // canResize and setSize. The size goes first, then the position.
    EXPECT_EQ(windows.log,
              (std::vector<std::string>{"focusedWindow", "kind", "minimised", "fullScreen", "frame",
                                        "canMove", "canResize", "setSize", "setPosition"}));
    EXPECT_EQ(windows.sizes, (std::vector<std::pair<double, double>>{{600, 821}}));
    EXPECT_EQ(windows.positions, (std::vector<std::pair<double, double>>{{200, 25}}));
}

// An empty answer to these two questions is taken as "no", whereas an empty answer about the kind,
// the frame or the ability to move ends the attempt, as the stop cases show.
TEST_F(KeeperTest, UnansweredStateQuestionsDoNotStopTheAttempt) {
    windows.isMinimised = std::nullopt;
    windows.isFullScreen = std::nullopt;
    keeper.repair(screen, bottomBar);
    EXPECT_EQ(windows.positions.size(), 1u);
}

struct StopCase {
    std::string name;
    // Changes one thing in the ready-made fixture. It takes the base class because KeeperStops is
    // declared after this struct and depends on it.
    std::function<void(KeeperTest&)> arrange;
    std::string lastQuestion;  // empty when window control was never asked
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

// The parameter interface is added beside the fixture, since KeeperTest already derives from
// testing::Test and serves plain tests as well.
class KeeperStops : public KeeperTest, public testing::WithParamInterface<StopCase> {
  public:
    // Fixture members are protected; the cases reach them through this.
    static KeeperStops& of(KeeperTest& t) { return static_cast<KeeperStops&>(t); }
    platform::FakeInput& in() { return input; }
    platform::FakeApplications& applications() { return apps; }
    ScriptedWindows& control() { return windows; }
};

TEST_P(KeeperStops, LeavesTheWindowAlone) {
    // The object passed here really is a KeeperStops, which is what makes the downcast in of()
    // valid.
    GetParam().arrange(*this);
    keeper.repair(screen, bottomBar);
    EXPECT_FALSE(wrote());
    // Calling back() on an empty vector is undefined, so an untouched log is turned into the empty
    // name that the cases expect.
    const std::string last = windows.log.empty() ? "" : windows.log.back();
    // Knowing that nothing was written is not enough: the last question shows which check ended
    // the attempt, so a case cannot pass because a different check stopped it earlier.
    EXPECT_EQ(last, GetParam().lastQuestion);
}

// At namespace scope these can be used in the lambdas below without being captured.
const auto nan = std::numeric_limits<double>::quiet_NaN();
const auto inf = std::numeric_limits<double>::infinity();

// The expected last question fixes the order of the checks. Those on the frontmost application
// come before window control is asked at all, hence the empty names. The buttons are looked at
// after the frame but before canMove, so a held button ends with "frame".
INSTANTIATE_TEST_SUITE_P(
    Checks, KeeperStops,
    testing::Values(
        StopCase{"leftButtonDown", [](auto& t) { KeeperStops::of(t).in().buttons.left = true; },
                 "frame"},
        StopCase{"rightButtonDown", [](auto& t) { KeeperStops::of(t).in().buttons.right = true; },
                 "frame"},
        StopCase{"noFrontmost",
                 [](auto& t) { KeeperStops::of(t).applications().front = std::nullopt; }, ""},
        StopCase{"notRegular",
                 [](auto& t) { KeeperStops::of(t).applications().front->regular = false; }, ""},
        StopCase{"ownProcess",
                 [](auto& t) { KeeperStops::of(t).applications().front->processId = ownPid; }, ""},
        StopCase{
            "shellClient",
            [](auto& t) { KeeperStops::of(t).applications().front->desktopId = "xfce4-panel"; },
            ""},
        StopCase{"noFocusedWindow",
                 [](auto& t) { KeeperStops::of(t).control().focused = std::nullopt; },
                 "focusedWindow"},
        StopCase{"dialog",
                 [](auto& t) { KeeperStops::of(t).control().windowKind = WindowKind::other; },
                 "kind"},
        StopCase{"kindUnanswered",
                 [](auto& t) { KeeperStops::of(t).control().windowKind = std::nullopt; }, "kind"},
        StopCase{"minimised", [](auto& t) { KeeperStops::of(t).control().isMinimised = true; },
                 "minimised"},
        StopCase{"fullScreen", [](auto& t) { KeeperStops::of(t).control().isFullScreen = true; },
                 "fullScreen"},
        StopCase{"frameUnanswered",
                 [](auto& t) { KeeperStops::of(t).control().windowFrame = std::nullopt; }, "frame"},
        StopCase{"frameNaN",
                 [](auto& t) {
                     // Comparisons with NaN are false, so an overlap test on such a frame would
                     // give no meaningful result; the attempt has to end before a position is
                     // derived from it.
                     KeeperStops::of(t).control().windowFrame = Rect{nan, 700, 500, 300};
                 },
                 "frame"},
        StopCase{"frameInfinite",
                 [](auto& t) {
                     // An infinite width would carry over into any edge computed from it.
                     KeeperStops::of(t).control().windowFrame = Rect{300, 700, inf, 300};
                 },
                 "frame"},
        StopCase{"clearOfTheBar",
                 [](auto& t) {
                     // The window ends at y 400, well above the bar at 846, so no correction is
                     // due.
                     KeeperStops::of(t).control().windowFrame = Rect{300, 100, 500, 300};
                 },
                 "frame"},
        StopCase{"notMovable", [](auto& t) { KeeperStops::of(t).control().movable = false; },
                 "canMove"},
        StopCase{"movableUnanswered",
                 [](auto& t) { KeeperStops::of(t).control().movable = std::nullopt; }, "canMove"},
        StopCase{"mustShrinkButCannot",
                 [](auto& t) {
                     // The default frame would not do here: it fits without resizing, so canResize
                     // would never be asked.
                     KeeperStops::of(t).control().windowFrame = tooTall;
                     KeeperStops::of(t).control().resizable = false;
                 },
                 "canResize"}),
    [](const auto& info) { return info.param.name; });

// Moved without being shrunk, the window would reach from y 25 to 1025 and still lie under the bar
// at 846, so a refused size ends the attempt.
TEST_F(KeeperTest, ARefusedResizeMeansNoMoveEither) {
    windows.windowFrame = tooTall;
    windows.sizeAccepted = false;
    keeper.repair(screen, bottomBar);
    EXPECT_EQ(windows.sizes.size(), 1u);
    EXPECT_TRUE(windows.positions.empty());
}

TEST_F(KeeperTest, TriesTheSameWindowAtTheSameFrameAtMostEveryThreeSeconds) {
    // The window refuses to move, so it keeps its frame and the keeper sees it again.
    keeper.repair(screen, bottomBar);
    // At 2.9 seconds the second attempt is held back; the further 0.1 brings the wait to three
    // seconds, and the limit itself already allows a new try.
    clock.advance(2.9);
    keeper.repair(screen, bottomBar);
    EXPECT_EQ(windows.positions.size(), 1u);
    clock.advance(0.1);
    keeper.repair(screen, bottomBar);
    EXPECT_EQ(windows.positions.size(), 2u);
}

TEST_F(KeeperTest, AnAttemptCountsEvenWhenTheWindowRefusedIt) {
    // This attempt ends at canMove, before anything is written, and still starts the three-second
    // wait.
    windows.movable = false;
    keeper.repair(screen, bottomBar);
    windows.movable = true;
    // Cleared so that the last entry belongs to the second repair, which stops after the frame
    // although the window could now be moved.
    windows.log.clear();
    keeper.repair(screen, bottomBar);
    EXPECT_EQ(windows.log.back(), "frame");
    EXPECT_FALSE(wrote());
}

TEST_F(KeeperTest, ANewBarFrameOrProcessAllowsAnImmediateAttempt) {
    keeper.repair(screen, bottomBar);
    // The clock stands still throughout this test, so each further write shows that a changed
    // input lifted the wait. This step changes the frame and the bar together; the window overlaps
    // the left bar by 54 - 20 = 34 points.
    windows.windowFrame = Rect{20, 100, 500, 400};
    keeper.repair(screen, leftBar);  // the edge changed: same second, new bar
    EXPECT_EQ(windows.positions.size(), 2u);
    // Ten points of height are the sole difference from the previous call.
    windows.windowFrame = Rect{20, 100, 500, 410};
    keeper.repair(screen, leftBar);
    EXPECT_EQ(windows.positions.size(), 3u);
    // Same frame and same bar, but another process: the earlier attempt does not count against it.
    apps.front->processId = 1002;
    keeper.repair(screen, leftBar);
    EXPECT_EQ(windows.positions.size(), 4u);
}

TEST_F(KeeperTest, TicksEveryFortyFiveHundredthsWhileStarted) {
    // The keeper is handed a function, not a fixed area, and calls it when the timer fires, so the
    // bar may move between ticks.
    keeper.start([] { return BarArea{screen, bottomBar, true}; });
    EXPECT_EQ(timers.runningCount(), 1u);
    EXPECT_EQ(timers.interval(), 0.45);
    timers.fireAll();
    EXPECT_EQ(windows.positions.size(), 1u);

    keeper.start([] { return BarArea{screen, bottomBar, true}; });
    EXPECT_EQ(timers.runningCount(), 1u);  // replaced, not doubled
    keeper.stop();
    EXPECT_EQ(timers.runningCount(), 0u);
    EXPECT_FALSE(keeper.running());
}

// Under Wayland the keeper has no road at all: it does not wake the program twice a second.
TEST_F(KeeperTest, DoesNotTickWhereNoPermissionCanHelp) {
    // Both knobs matter. Without trust but with permission still possible the timer does run, as
    // the next test relies on, because permission may arrive later.
    windows.isTrusted = false;
    windows.possible = false;
    keeper.start([] { return BarArea{screen, bottomBar, true}; });
    EXPECT_EQ(timers.runningCount(), 0u);
    EXPECT_FALSE(keeper.running());
}

TEST_F(KeeperTest, TicksDoNothingWithoutAreaGuardOrPermission) {
    // The three firings below each lack one condition: first the area, then its guard flag, then
    // trust. The log has to stay empty through all of them.
    std::optional<BarArea> area;
    // Captured by reference, so assignments to the local variable reach the keeper at the next
    // firing.
    keeper.start([&area] { return area; });
    timers.fireAll();
    area = BarArea{screen, bottomBar, false};
    timers.fireAll();
    area->guard = true;
    windows.isTrusted = false;
    timers.fireAll();
    EXPECT_TRUE(windows.log.empty());
    // Trust is looked up at each tick, so the running timer picks it up without another start.
    windows.isTrusted = true;
    timers.fireAll();
    EXPECT_EQ(windows.positions.size(), 1u);
}

// A correction held back by the button must not count as an attempt. The clock does not advance
// here, so if it did, the three-second wait would also block the tick after release.
TEST_F(KeeperTest, NothingMovesWhileTheButtonIsHeldAndTheNextTickAfterRelease) {
    keeper.start([] { return BarArea{screen, bottomBar, true}; });
    input.buttons.left = true;
    timers.fireAll();
    timers.fireAll();
    EXPECT_FALSE(wrote());
    input.buttons.left = false;
    timers.fireAll();
    EXPECT_EQ(windows.positions.size(), 1u);
}

// Where both services count their changes, a firing after none asks nothing; any change, a new
// bar frame, or a question that went unanswered makes the next firing look again.
TEST_F(KeeperTest, AFiringAfterNoChangeAsksNothing) {
    // Both services need a count, since one alone is not enough for a firing to be skipped.
    apps.changeCount = 1;
    windows.changeCount = 1;
    windows.windowFrame = Rect{300, 100, 500, 300};  // clear of the bar
    Rect bar = bottomBar;
    keeper.start([&bar] { return BarArea{screen, bar, true}; });
    // Resets both counters, fires once and returns how many questions were put to the applications
    // and to window control together. Zero means that the firing was skipped entirely.
    const auto questionsAfterFiring = [&] {
        windows.log.clear();
        apps.frontmostQuestions = 0;
        timers.fireAll();
        return apps.frontmostQuestions + static_cast<int>(windows.log.size());
    };
    // The first firing has nothing to compare with, so it has to ask.
    EXPECT_GT(questionsAfterFiring(), 0);
    EXPECT_EQ(questionsAfterFiring(), 0);
    EXPECT_EQ(questionsAfterFiring(), 0);

    windows.changeCount = 2;
    EXPECT_GT(questionsAfterFiring(), 0);
    EXPECT_EQ(questionsAfterFiring(), 0);
    apps.changeCount = 2;
    EXPECT_GT(questionsAfterFiring(), 0);
    EXPECT_EQ(questionsAfterFiring(), 0);
    // Both counts stay the same here; the new bar alone triggers the look. The window starts at y
    // 100, below the bar's end at 79, so there is still nothing to correct.
    bar = Rect{0, 25, 1440, 54};
    EXPECT_GT(questionsAfterFiring(), 0);
    EXPECT_EQ(questionsAfterFiring(), 0);

    // Unanswered: asked again at every firing until an answer comes.
    windows.changeCount = 3;
    // The count stays at 3 for both firings below. Remembering it after an unanswered question
    // would make the second one skip and leave the window unchecked.
    windows.windowFrame.reset();
    EXPECT_GT(questionsAfterFiring(), 0);
    EXPECT_GT(questionsAfterFiring(), 0);
    windows.windowFrame = Rect{300, 100, 500, 300};
    EXPECT_GT(questionsAfterFiring(), 0);
    EXPECT_EQ(questionsAfterFiring(), 0);

    // A window under the bar is corrected although nothing else changes, the button held first.
    bar = bottomBar;
    EXPECT_GT(questionsAfterFiring(), 0);
    EXPECT_EQ(questionsAfterFiring(), 0);
    windows.changeCount = 4;
    windows.windowFrame = underTheBar;
    // A due correction that waits for the button leaves the matter open, so firings go on asking
    // although the count stays at 4. Otherwise the release, which changes neither count, would go
    // unnoticed.
    input.buttons.left = true;
    EXPECT_GT(questionsAfterFiring(), 0);
    EXPECT_GT(questionsAfterFiring(), 0);
    EXPECT_FALSE(wrote());
    input.buttons.left = false;
    timers.fireAll();
    EXPECT_EQ(windows.positions.size(), 1u);
}

// Services that do not follow changes are asked at every firing.
TEST_F(KeeperTest, WithoutChangeCountsEveryFiringAsks) {
    windows.windowFrame = Rect{300, 100, 500, 300};
    keeper.start([] { return BarArea{screen, bottomBar, true}; });
    // Each pass lets one service count and leaves the other without a count, so neither can
    // justify a skip by itself.
    for (const bool countsApplications : {false, true}) {
        apps.changeCount = countsApplications ? std::optional<std::uint64_t>(1) : std::nullopt;
        windows.changeCount = countsApplications ? std::nullopt : std::optional<std::uint64_t>(1);
        for (int firing = 0; firing < 3; ++firing) {
            apps.frontmostQuestions = 0;
            timers.fireAll();
            // Exactly one question per firing: the frontmost application is neither skipped nor
            // asked for twice.
            EXPECT_EQ(apps.frontmostQuestions, 1);
        }
    }
}

// The pointer is asked about only when a window is about to be corrected, so a tick with
// nothing to correct (or a correction held back by the retry limit) asks nothing.
struct ButtonCase {
    std::string name;
    Rect frame;
    int repairs;  // calls in a row at the same uptime
    // The total over all the repairs in the case, not per call.
    int buttonQuestions;
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class KeeperButtons : public KeeperTest, public testing::WithParamInterface<ButtonCase> {};

// The clock is never advanced, so in a case with three repairs the second and third fall within
// the three-second wait.
TEST_P(KeeperButtons, AsksForTheButtonsOnlyWhenACorrectionIsDue) {
    windows.windowFrame = GetParam().frame;
    for (int i = 0; i < GetParam().repairs; ++i)
        keeper.repair(screen, bottomBar);
    EXPECT_EQ(input.buttonQuestions, GetParam().buttonQuestions);
}

// "retryHeldBack" asks once in three repairs: the first asks and writes, the other two are held
// back before the buttons are looked at.
INSTANTIATE_TEST_SUITE_P(Frames, KeeperButtons,
                         testing::Values(ButtonCase{"clearOfTheBar", {300, 100, 500, 300}, 3, 0},
                                         ButtonCase{"underTheBar", underTheBar, 1, 1},
                                         ButtonCase{"retryHeldBack", underTheBar, 3, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(WindowKeeper, StopsTickingWhenDestroyed) {
    platform::FakeTimers timers;
    platform::FakeClock clock;
    platform::FakeInput input;
    platform::FakeApplications apps;
    ScriptedWindows windows;
    {
        // The inner block ends the keeper's life while the timers still exist, so their count can
        // be read afterwards.
        WindowKeeper keeper({timers, clock, input, apps, windows}, ownPid);
        keeper.start([] { return BarArea{screen, bottomBar, true}; });
        EXPECT_EQ(timers.runningCount(), 1u);
    }
    EXPECT_EQ(timers.runningCount(), 0u);
}

TEST(WindowKeeper, ACorrectedWindowIsLeftAloneOnTheFollowingTicks) {
    platform::FakeTimers timers;
    platform::FakeClock clock;
    platform::FakeInput input;
    platform::FakeApplications apps;
    // Unlike the scripted control, this fake applies writes to its window, so later ticks see the
    // corrected frame.
    platform::FakeWindowControl windows;
    apps.front = platform::RunningApp{};
    apps.front->processId = 1001;
    windows.focused = 1;
    windows.windows[1].processId = 1001;
    windows.windows[1].frame = tooTall;
    WindowKeeper keeper({timers, clock, input, apps, windows}, ownPid);
    keeper.start([] { return BarArea{screen, bottomBar, true}; });
    // The last firing comes 19 x 0.45 = 8.55 seconds after the first, well past the three-second
    // wait. What keeps the window alone is therefore its corrected frame and not the retry limit.
    for (int tick = 0; tick < 20; ++tick) {
        timers.fireAll();
        clock.advance(WindowKeeper::interval);
    }
    using Write = platform::FakeWindowControl::Write;
    // One size and one position over all twenty ticks, in that order.
    EXPECT_EQ(windows.writes, (std::vector<Write>{{1, Write::What::size, 600, 821},
                                                  {1, Write::What::position, 200, 25}}));
    EXPECT_EQ(windows.windows[1].frame, (Rect{200, 25, 600, 821}));
}

// The answer follows the knob at once, so the keeper does not hold on to an earlier one.
TEST_F(KeeperTest, PermissionGoesThroughWindowControl) {
    EXPECT_TRUE(keeper.trusted());
    windows.isTrusted = false;
    EXPECT_FALSE(keeper.trusted());
    keeper.requestPermission();
    EXPECT_EQ(windows.permissionRequests, 1);
}

}  // namespace
}  // namespace orvane
