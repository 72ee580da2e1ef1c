// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/coin_economy.h"
#include "tests/core/reminder_store.h"

namespace orvane {
namespace {

using testing::add;
using testing::fixedGoal;
using testing::randomGoal;
using testing::ReminderStoreTest;
using testing::wall;

using TickTest = ReminderStoreTest;

// The timer step is 5 seconds and a coin of 100 cents costs 180 active seconds. After 35 intervals
// 175 seconds are banked and nothing is paid; the next one makes 180, which pays the coin and
// leaves 0.
TEST_F(TickTest, ThirtySixActiveIntervalsPayExactlyOneCoin) {
    start();
    for (int i = 0; i < 35; ++i)
        tickAfter(5);
    EXPECT_EQ(state().cents, 0);
    EXPECT_EQ(state().activeSeconds, 175);
    tickAfter(5);
    EXPECT_EQ(state().cents, 100);
    EXPECT_EQ(state().activeSeconds, 0);
    EXPECT_EQ(saved().cents, 100);
    EXPECT_EQ(files.writes, 36);  // every counted interval changes the banked seconds
}

// start() already runs one tick. It has no earlier reading to measure an interval from, so the 100
// banked seconds stay as they are and nothing is written.
TEST_F(TickTest, TheFirstTickNeverCounts) {
    OrvaneState saved;
    saved.activeSeconds = 100;
    start(saved);
    EXPECT_EQ(state().activeSeconds, 100);
    EXPECT_EQ(files.writes, 0);
}

// One interval between two ticks. Uptime and wall clock move separately, so a case can make them
// disagree; counted is the number of seconds that must be banked.
struct StepCase {
    const char* name;
    double uptimeStep;
    double wallStep;
    double idleBefore;  // at the previous tick
    double idleNow;
    double counted;
};

// GoogleTest prints parameters through this operator. Without it a failing case would show up as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const StepCase& c) {
    return out << c.name;
}

class ActivityTest : public ReminderStoreTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ActivityTest, CountsOnlyCloseActiveIntervals) {
    const StepCase& c = GetParam();
    // Must be set before start(), because the first tick records it as the idle time at the
    // beginning of the interval.
    input.idleSeconds = c.idleBefore;
    start();
    // The two clocks are moved by hand rather than with advance(), so that each gets its own step.
    clock.upSeconds += c.uptimeStep;
    clock.wallClock += c.wallStep;
    input.idleSeconds = c.idleNow;
    store().tick();
    EXPECT_EQ(state().activeSeconds, c.counted);
    EXPECT_EQ(files.writes, c.counted > 0 ? 1 : 0);
}

// An interval counts when both clocks moved forward by a small step and the user was active at
// both ends. A step of 7.5 seconds still counts and 8 does not. With uptime 5 and wall clock 6 the
// bank gets 5, so uptime is the measure. Sleep shows as 5 seconds of uptime against 3600 on the
// wall, and that interval is dropped whole. An idle time of 299 seconds is still active, while 300
// at either end is not.
INSTANTIATE_TEST_SUITE_P(
    Steps, ActivityTest,
    ::testing::Values(
        StepCase{"FiveSeconds", 5, 5, 0, 0, 5},
        StepCase{"TheLargestCountedGap", 7.5, 7.5, 0, 0, 7.5},
        StepCase{"UptimeStepIsWhatCounts", 5, 6, 0, 0, 5}, StepCase{"EightSeconds", 8, 8, 0, 0, 0},
        StepCase{"SleepKeepsUptimeButNotTheWallClock", 5, 3600, 0, 0, 0},
        StepCase{"ClockSetBackAMinute", 5, -55, 0, 0, 0}, StepCase{"NoUptimeStep", 0, 5, 0, 0, 0},
        StepCase{"NoWallStep", 5, 0, 0, 0, 0}, StepCase{"Idle299AtBothEnds", 5, 5, 299, 299, 5},
        StepCase{"Idle300Now", 5, 5, 0, 300, 0}, StepCase{"Idle300Before", 5, 5, 300, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The idle reading of 300 belongs to two intervals: it ends the first and begins the second, so
// neither counts. The third has active readings at both ends and banks its 5 seconds.
TEST_F(TickTest, AnIdleTickAlsoSpoilsTheNextInterval) {
    start();
    tickAfter(5, 300);
    tickAfter(5, 0);
    EXPECT_EQ(state().activeSeconds, 0);
    tickAfter(5, 0);
    EXPECT_EQ(state().activeSeconds, 5);
}

// 175 and 5 seconds complete a coin, but only 50 cents fit. The wallet stops at the maximum, the
// other 50 cents are lost and the bank is emptied.
TEST_F(TickTest, AFullWalletBanksNoActiveTime) {
    OrvaneState nearlyFull;
    nearlyFull.cents = CoinEconomy::maxCents - 50;
    nearlyFull.activeSeconds = 175;
    start(nearlyFull);
    tickAfter(5);
    EXPECT_EQ(state().cents, CoinEconomy::maxCents);
    EXPECT_EQ(state().activeSeconds, 0);

    // Taken after the payout, whose own save is not the point here. From now on an active interval
    // must change nothing.
    const int writes = files.writes;
    tickAfter(5);
    EXPECT_EQ(state().activeSeconds, 0);
    EXPECT_EQ(files.writes, writes);  // nothing changed, nothing saved
}

// The bank can come from a file with any size, and one tick has to settle it. 1e18 seconds are
// worth far more than the wallet holds, so it ends at the maximum with no rest. In the second part
// 365 and 5 make 370 seconds, which is two coins and a rest of 10.
TEST_F(TickTest, AHugeBankedTimeIsPaidInOneGo) {
    OrvaneState saved;
    saved.activeSeconds = 1e18;
    saved.cents = 100;
    start(saved);
    tickAfter(5);
    EXPECT_EQ(state().cents, CoinEconomy::maxCents);
    EXPECT_EQ(state().activeSeconds, 0);

    saved.activeSeconds = 365;
    saved.cents = 0;
    start(saved);
    tickAfter(5);
    EXPECT_EQ(state().cents, 200);
    EXPECT_EQ(state().activeSeconds, 10);
}

TEST_F(TickTest, SetsNowAtEveryTick) {
    start();
    EXPECT_EQ(store().now().get(), clock.wallClock);
    int changes = 0;
    const auto watch = store().now().subscribe([&](Instant) { ++changes; });
    // An idle time of 1000 keeps the interval from counting, so this shows that now is set even at
    // a tick that banks nothing, and only once.
    tickAfter(5, 1000);
    EXPECT_EQ(store().now().get(), clock.wallClock);
    EXPECT_EQ(changes, 1);
}

// Two goals with reminders at 10:00, a later one and one announced before.
class DueReminderTest : public ReminderStoreTest {
  protected:
    // Goal times are minutes after midnight: 540 is 09:00, 600 is 10:00 and 660 is 11:00. The
    // history gets one entry for each due time in the order of adding: 0 is Stretch, 1 and 2 are
    // Drink at 10:00 and 11:00, 3 is Old. The clock starts at 09:59, so the tick in start() finds
    // nothing to announce.
    void SetUp() override {
        clock.wallClock = wall("2026-03-02 09:59 +01:00");
        OrvaneState state;
        add(state, fixedGoal("Stretch", {600}, false, {wall("2026-03-02 10:00 +01:00")}));
        add(state, fixedGoal("Drink", {600, 660}, false,
                             {wall("2026-03-02 10:00 +01:00"), wall("2026-03-02 11:00 +01:00")}));
        add(state, fixedGoal("Old", {540}, false, {wall("2026-03-02 09:00 +01:00")}));
        // Its time has passed already, so without the mark the first tick would announce it and
        // disturb the counts in the tests.
        state.history.mutableAt(3).notified = true;
        initial = state;
        start(state);
    }

    OrvaneState initial;
};

TEST_F(DueReminderTest, AnnouncesEveryReminderOfTheMinuteInHistoryOrder) {
    EXPECT_TRUE(store().reminderPopups()->empty());
    // The idle time of 1000 shows that reminders do not wait for an active user. Both 10:00
    // entries come due at this one tick.
    tickAt("2026-03-02 10:00 +01:00", 1000);

    const std::vector<std::string> expected{initial.history[0].id, initial.history[1].id};
    EXPECT_EQ(popupIds(), expected);
    EXPECT_EQ(notifiedIds(), expected);
    ASSERT_EQ(notifications.posted.size(), 2u);
    EXPECT_EQ(notifications.posted[0].title, "Pivlo");
    EXPECT_EQ(notifications.posted[0].body, "Stretch");
    EXPECT_EQ(notifications.posted[1].body, "Drink");
    EXPECT_EQ(notifications.posted[0].sound, OrvaneStore::reminderSound);
    // The copies are taken after the entries were marked, so they carry the mark as well.
    for (const auto& popup : store().reminderPopups().get())
        EXPECT_TRUE(popup.notified);

    // The marks must be on disk too, or a restart would announce the same reminders again. Entry 2
    // is due at 11:00 and stays unmarked.
    const OrvaneState file = saved();
    EXPECT_TRUE(file.history[0].notified);
    EXPECT_TRUE(file.history[1].notified);
    EXPECT_FALSE(file.history[2].notified);
    EXPECT_EQ(file, state());

    // The notified mark keeps an entry from being posted twice, while its popup stays in the list.
    tickAfter(5, 1000);
    EXPECT_EQ(notifications.posted.size(), 2u);
    EXPECT_EQ(store().reminderPopups()->size(), 2u);
}

TEST_F(DueReminderTest, AFailedSaveAnnouncesNothingAndTheNextTickRetries) {
    // Only the first write fails, so the retry at the next tick can succeed.
    files.writeFailure = platform::FakeFiles::once("the disk is full");
    tickAt("2026-03-02 10:00 +01:00");
    EXPECT_TRUE(store().reminderPopups()->empty());
    EXPECT_TRUE(notifications.posted.empty());
    EXPECT_EQ(store().error().get(), "Could not save: the disk is full");
    EXPECT_FALSE(state().history[0].notified);
    EXPECT_EQ(state().activeSeconds, 0);  // the counted seconds went with the failed save

    // The failed save left the entries unmarked in the state, so this tick finds them due again,
    // five seconds late, and announces both.
    tickAfter(5);
    EXPECT_EQ(popupIds(), (std::vector<std::string>{initial.history[0].id, initial.history[1].id}));
    EXPECT_EQ(notifications.posted.size(), 2u);
    EXPECT_TRUE(state().history[0].notified);
}

TEST_F(DueReminderTest, ThePopupsAreCopiesThatLaterChangesLeaveAlone) {
    tickAt("2026-03-02 10:00 +01:00");
    clock.advance(1);
    // Claiming changes the entry in the history. The popup was copied at the tick and still shows
    // it unclaimed.
    store().claim(initial.history[0].id);
    EXPECT_TRUE(state().history[0].claimed);
    EXPECT_FALSE(store().reminderPopups()->front().claimed);
}

// There is no age limit: a reminder from more than five weeks ago is still announced by the first
// tick. The goal is not daily, so no new plan gets in the way of the checks.
TEST_F(ReminderStoreTest, RemindersMissedWhileNotRunningAreAnnouncedAtStart) {
    clock.wallClock = wall("2026-03-10 08:00 +01:00");
    OrvaneState state;
    add(state, fixedGoal("Weeks ago", {600}, false, {wall("2026-02-01 10:00 +01:00")}));
    start(state);
    EXPECT_EQ(notifiedIds(), std::vector<std::string>{state.history[0].id});
    // The local variable hides the fixture's state(), so the call needs this->. The local still
    // holds the entry as it was before the start.
    EXPECT_TRUE(this->state().history[0].notified);
}

// A goal with its old plan and the time at which the store starts.
struct ReplanCase {
    const char* name;
    const char* now;
    Goal goal;
    std::vector<std::string> expected;  // the new plan; empty: the goal is not re-planned
};

std::ostream& operator<<(std::ostream& out, const ReplanCase& c) {
    return out << c.name;
}

class ReplanTest : public ReminderStoreTest, public ::testing::WithParamInterface<ReplanCase> {};

TEST_P(ReplanTest, PlansTheNextDayOfDailyGoalsWhoseRemindersAllPassed) {
    const ReplanCase& c = GetParam();
    clock.wallClock = wall(c.now);
    OrvaneState state;
    add(state, c.goal);
    // The tick inside start() does the planning, so the clock and the goal must be complete before
    // it.
    start(state);

    std::vector<Instant> expected;
    for (const auto& text : c.expected)
        expected.push_back(wall(text));
    const Goal& goal = this->state().goals.at(0);
    // Without a new plan the goal keeps its due times and the history gains no entries.
    if (expected.empty()) {
        EXPECT_EQ(goal.due, c.goal.due);
        EXPECT_EQ(this->state().history.size(), c.goal.due.size());
        return;
    }
    EXPECT_EQ(goal.due, expected);
    const auto history = this->state().history.toVector();
    ASSERT_EQ(history.size(), c.goal.due.size() + expected.size());
    const auto planned = Scheduler::record(goal);
    // The old entries stay and the new ones follow at the end. The size check above has to come
    // first, since it keeps the step back from the end inside the history.
    EXPECT_TRUE(std::equal(planned.begin(), planned.end(), history.end() - planned.size()));
    EXPECT_EQ(saved(), this->state());
}

// A reminder due exactly now counts as passed, so Read at 21:00 moves to the next day. Walk last
// ran on an earlier day, so today is tried first, and at 12:00 only 18:00 is left of it. Breathe
// may use minutes 719 to 721, of which only 721 is later than 12:00, so the random choice has one
// outcome. Late wants 02:30, but on 29 March the clock jumps from 02:00 to 03:00, so that day is
// skipped and the plan lands on the 30th with the new offset.
INSTANTIATE_TEST_SUITE_P(
    Goals, ReplanTest,
    ::testing::Values(
        ReplanCase{"LastReminderTodayPlansFromTomorrow",
                   "2026-03-02 21:00 +01:00",
                   fixedGoal("Read", {1260}, true, {wall("2026-03-02 21:00 +01:00")}),
                   {"2026-03-03 21:00 +01:00"}},
        ReplanCase{"RemindersOfAnEarlierDayPlanFromToday",
                   "2026-03-05 12:00 +01:00",
                   fixedGoal("Walk", {540, 1080}, true,
                             {wall("2026-03-02 09:00 +01:00"), wall("2026-03-02 18:00 +01:00")}),
                   {"2026-03-05 18:00 +01:00"}},
        ReplanCase{"RandomFromTodayTakesOnlyLaterMinutes",
                   "2026-03-05 12:00 +01:00",
                   randomGoal("Breathe", 719, 721, 1, true, {wall("2026-03-04 11:59 +01:00")}),
                   {"2026-03-05 12:01 +01:00"}},
        ReplanCase{"AcrossTheSpringForwardNight",
                   "2026-03-28 02:30 +01:00",
                   fixedGoal("Late", {150}, true, {wall("2026-03-28 02:30 +01:00")}),
                   {"2026-03-30 02:30 +02:00"}},
        ReplanCase{"NotDailyIsNeverReplanned",
                   "2026-03-05 12:00 +01:00",
                   fixedGoal("Once", {540}, false, {wall("2026-03-02 09:00 +01:00")}),
                   {}},
        ReplanCase{"NotWhileAReminderIsAhead",
                   "2026-03-02 12:00 +01:00",
                   fixedGoal("Twice", {540, 1080}, true,
                             {wall("2026-03-02 09:00 +01:00"), wall("2026-03-02 18:00 +01:00")}),
                   {}},
        ReplanCase{"AnEmptyPlanIsNeverReplanned",
                   "2026-03-02 12:00 +01:00",
                   fixedGoal("Empty", {540}, true),
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Crowded needs five reminders in the five minutes 600 to 604. Today's have passed, and tomorrow
// Blocker holds 10:02, which leaves four, so no plan fits.
TEST_F(ReminderStoreTest, AGoalThatCannotBePlannedSaysSoAtEveryTick) {
    clock.wallClock = wall("2026-03-05 12:00 +01:00");
    OrvaneState state;
    add(state, fixedGoal("Blocker", {602}, true, {wall("2026-03-06 10:02 +01:00")}));
    add(state, randomGoal("Crowded", 600, 604, 5, true, {wall("2026-03-04 10:00 +01:00")}));
    start(state);
    const std::string noSlots(describe(ScheduleError::noSlots));
    EXPECT_EQ(store().error().get(), noSlots);
    for (int i = 0; i < 3; ++i) {
        // Cleared so that the text found after the tick must be a new report and not the old one.
        store().error().set("");
        tickAfter(5, 1000);
        EXPECT_EQ(store().error().get(), noSlots);
        // The local state still has the old plan, and the goal must keep it as long as planning
        // fails.
        EXPECT_EQ(this->state().goals[1].due, state.goals[1].due);
    }
    EXPECT_EQ(files.writes, 1);  // only the first tick's: it marked the past reminders notified
}

TEST_F(ReminderStoreTest, APlanWhoseRemindersAreAllRecordedIsNotSaved) {
    clock.wallClock = wall("2026-03-05 09:00 +01:00");
    OrvaneState state;
    const Goal again = fixedGoal("Again", {600}, true, {wall("2026-03-04 10:00 +01:00")});
    add(state, again);
    // Yesterday's reminder counts as announced; otherwise marking it would cause a write and hide
    // what this test looks for.
    state.history.mutableAt(0).notified = true;
    // Today's reminder is in the history already, as after going back to an older file.
    Goal today = again;
    // The copy keeps the goal's id, so the entry recorded from it is the same one the planner
    // would produce for 10:00 today.
    today.due = {wall("2026-03-05 10:00 +01:00")};
    state.history.push_back(Scheduler::record(today)[0]);
    start(state);
    // With no entry to add, the whole plan is dropped: nothing is written and the goal keeps
    // yesterday's due time. Such a goal is not an error.
    EXPECT_EQ(files.writes, 0);
    EXPECT_EQ(this->state().goals[0].due, again.due);
    EXPECT_EQ(this->state().history.size(), 2u);
}

// Both goals are planned in the same tick and share the minutes 10:00 and 10:01. The second has to
// see what the first was just given, or its random choice could land on the same minute. With the
// block in place each gets one of the two, in either order.
TEST_F(ReminderStoreTest, GoalsReplannedEarlierInTheTickBlockTheirMinutesForLaterOnes) {
    clock.wallClock = wall("2026-03-05 09:00 +01:00");
    OrvaneState state;
    add(state, randomGoal("First", 600, 601, 1, true, {wall("2026-03-04 10:00 +01:00")}));
    add(state, randomGoal("Second", 600, 601, 1, true, {wall("2026-03-04 10:01 +01:00")}));
    start(state);
    const auto& goals = this->state().goals;
    // The sizes are asserted first because the checks below read element 0.
    ASSERT_EQ(goals[0].due.size(), 1u);
    ASSERT_EQ(goals[1].due.size(), 1u);
    EXPECT_TRUE(calendar.current().sameDay(goals[0].due[0], clock.wallClock));
    EXPECT_TRUE(calendar.current().sameDay(goals[1].due[0], clock.wallClock));
    EXPECT_NE(goals[0].due[0], goals[1].due[0]);
}

// The defaults describe an application that gets listed, so each entry in a test spells out only
// what is special about it.
platform::RunningApp app(std::int64_t pid, std::optional<std::string> name,
                         std::optional<std::string> desktopId = "some-app", bool regular = true) {
    platform::RunningApp running;
    running.processId = pid;
    running.localizedName = std::move(name);
    running.desktopId = std::move(desktopId);
    running.regular = regular;
    return running;
}

// Reduces a list to its process ids, so that one comparison covers both the selection and the
// order.
std::vector<std::int64_t> pids(const std::vector<platform::RunningApp>& apps) {
    std::vector<std::int64_t> out;
    for (const auto& running : apps)
        out.push_back(running.processId);
    return out;
}

TEST_F(ReminderStoreTest, ListsRegularApplicationsByNameWithoutThisOne) {
    applications.apps = {
        app(1, "zeta"),
        app(2, std::nullopt),
        app(3, "Alpha"),
        app(4, "alpha"),
        app(5, "Orvane", "app.orvane.Orvane"),
        app(6, "Beta", "beta", false),
        app(7, "\xC3\x89mile"),   // É composed
        app(8, "E\xCC\x81mile"),  // E and a combining acute: the same name
        app(9, "Alpha"),
        app(10, "Eve", std::nullopt),
    };
    start();
    // The order is by character code with capitals first, so Alpha comes well before alpha, and a
    // missing name sorts ahead of them all. Both spellings of Émile count as E followed by an
    // accent, which puts them after Eve; the composed É taken as it is would come after zeta. The
    // two Alphas keep 3 before 9. Beta is left out as not regular, and 5 as this program itself.
    EXPECT_EQ(pids(store().running().get()), (std::vector<std::int64_t>{2, 3, 9, 10, 7, 8, 4, 1}));

    // Without an identifier of its own, this program drops the applications that have none.
    applications.own = std::nullopt;
    // An application is left out when its identifier equals the program's own, and two absent ones
    // are equal. So Eve goes, and 5 now appears under its name between Émile and alpha.
    tickAfter(5);
    EXPECT_EQ(pids(store().running().get()), (std::vector<std::int64_t>{2, 3, 9, 7, 8, 5, 4, 1}));
}

TEST_F(ReminderStoreTest, TheSameApplicationsAgainWakeNobody) {
    applications.apps = {app(1, "Files")};
    start();
    int changes = 0;
    const auto watch = store().running().subscribe([&](const auto&) { ++changes; });
    // A property notifies on each assignment, even of an equal value, so the store has to compare
    // the lists itself and assign only when they differ.
    tickAfter(5);
    EXPECT_EQ(changes, 0);
    applications.apps.push_back(app(2, "Editor"));
    tickAfter(5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pids(store().running().get()), (std::vector<std::int64_t>{2, 1}));
    // The applications are asked for at each of the three ticks, the one in start() included, also
    // when the list turns out the same.
    EXPECT_EQ(applications.listings, 3);
}

}  // namespace
}  // namespace orvane
