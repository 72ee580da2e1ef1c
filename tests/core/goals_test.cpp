// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/posix_files.h"
#include "tests/core/reminder_store.h"
#include "tests/posix/temp_folder.h"

namespace orvane {
namespace {

using testing::add;
using testing::fixedGoal;
using testing::randomGoal;
using testing::ReminderStoreTest;
using testing::wall;

// Drives the store's goal handling from outside: a goal is added or removed, and the tests then
// look at the state, the error text, the history and the saved file. An accepted goal is planned
// into due instants, recorded in the history and saved. A refused goal or a failed save leaves the
// state as it was and sets the error. Most cases run on fakes with a fixed clock and zone; the
// last two use real files and the host's own zone. Times of day are minutes after midnight, so 540
// is 09:00.
const std::string invalidText(describe(ScheduleError::invalid));
const std::string collisionText(describe(ScheduleError::collision));
const std::string noSlotsText(describe(ScheduleError::noSlots));

class AddGoalTest : public ReminderStoreTest {
  protected:
    // Noon splits the day: minutes below 720 are already past when a goal is added.
    void SetUp() override { clock.wallClock = wall("2026-05-04 12:00 +02:00"); }
};

TEST_F(AddGoalTest, PlansRecordsAndSavesTheGoal) {
    start();
    // An old message is planted so that the success below has something to clear.
    store().error().set("Could not save: earlier trouble");
    const Goal goal = fixedGoal("  Walk ", {540, 1080}, true);
    store().addGoal(goal);

    EXPECT_EQ(store().error().get(), "");
    ASSERT_EQ(state().goals.size(), 1u);
    const Goal& added = state().goals[0];
    EXPECT_EQ(added.id, goal.id);
    EXPECT_EQ(added.title, "  Walk ");  // judged trimmed, stored as typed
    // At noon 540 (09:00) is past, so today's plan holds only 1080, which is 18:00.
    EXPECT_EQ(added.due, std::vector<Instant>{wall("2026-05-04 18:00 +02:00")});
    ASSERT_EQ(state().history.size(), 1u);
    EXPECT_EQ(state().history[0], Scheduler::record(added)[0]);
    EXPECT_EQ(saved(), state());
}

TEST_F(AddGoalTest, AppendsAfterWhatIsThere) {
    OrvaneState before;
    add(before, fixedGoal("First", {780}, false, {wall("2026-05-04 13:00 +02:00")}));
    start(before);
    // The window 900 to 902 has exactly three minutes for three reminders, so each one is taken
    // and the last is 15:02 whatever the random source draws.
    store().addGoal(randomGoal("Second", 900, 902, 3, false));
    ASSERT_EQ(state().goals.size(), 2u);
    EXPECT_EQ(state().goals[0], before.goals[0]);
    EXPECT_EQ(state().goals[1].title, "Second");
    ASSERT_EQ(state().history.size(), 4u);
    EXPECT_EQ(state().history[0], before.history[0]);
    EXPECT_EQ(state().history[3].due, wall("2026-05-04 15:02 +02:00"));
}

// The window 540 to 600 is long over at 23:59, so even a goal that is not daily is planned for the
// next day. The draws are random, so only the day and the inclusive bounds are checked.
TEST_F(AddGoalTest, AtTheDaysLastMinuteAWindowOfTheMorningGoesToTomorrow) {
    clock.wallClock = wall("2026-05-04 23:59 +02:00");
    start();
    store().addGoal(randomGoal("Morning", 540, 600, 3, false));
    ASSERT_EQ(state().goals.size(), 1u);
    for (const Instant due : state().goals[0].due) {
        EXPECT_TRUE(calendar.current().sameDay(due, wall("2026-05-05 12:00 +02:00")));
        EXPECT_GE(calendar.current().minuteOfDay(due), 540);
        EXPECT_LE(calendar.current().minuteOfDay(due), 600);
    }
}

struct RefusedCase {
    const char* name;
    Goal goal;
    std::string error;
};

// GoogleTest prints the parameter when a case fails; this gives it the short name.
std::ostream& operator<<(std::ostream& out, const RefusedCase& c) {
    return out << c.name;
}

// AddGoalTest already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class RefusedGoalTest : public AddGoalTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedGoalTest, SaysWhyAndChangesNothing) {
    OrvaneState before;
    // Today's 10:00 has passed at noon, so this daily goal is next due tomorrow. It still holds
    // minute 600, which the collision cases run into.
    add(before, fixedGoal("Daily ten", {600}, true, {wall("2026-05-05 10:00 +02:00")}));
    add(before, randomGoal("Blocker", 602, 602, 1, false));
    start(before);
    store().addGoal(GetParam().goal);
    EXPECT_EQ(store().error().get(), GetParam().error);
    EXPECT_EQ(state(), before);
    // start() sets the counter back to 0 after seeding the file, so any write here would be the
    // store's own.
    EXPECT_EQ(files.writes, 0);
}

Goal titled(Goal goal, std::string title) {
    goal.title = std::move(title);
    return goal;
}

// The limits are tried just outside: minute 1440 is one past the day's last, 1439, and a count of
// 11 is refused where 10 is accepted. A fixed goal on the taken minute 600 is a collision, while a
// random goal whose whole window is that minute has no slots.
INSTANTIATE_TEST_SUITE_P(
    Goals, RefusedGoalTest,
    ::testing::Values(
        RefusedCase{"ThreeSpaces", titled(fixedGoal("", {700}, false), "   "), invalidText},
        RefusedCase{"Empty", titled(fixedGoal("", {700}, false), ""), invalidText},
        RefusedCase{"LineBreaksAndWideSpaces",
                    titled(fixedGoal("", {700}, false), "\n\t\r\u3000\u00A0\u2028"), invalidText},
        RefusedCase{"TimeOutsideTheDay", fixedGoal("Late", {1440}, false), invalidText},
        RefusedCase{"NoTimes", fixedGoal("None", {}, false), invalidText},
        RefusedCase{"CountEleven", randomGoal("Many", 600, 700, 11, false), invalidText},
        RefusedCase{"WindowBackwards", randomGoal("Back", 700, 600, 1, false), invalidText},
        RefusedCase{"DailyMinuteTaken", fixedGoal("Also ten", {600}, true), collisionText},
        RefusedCase{"TodaysMinuteTaken", fixedGoal("Once at ten", {600}, false), collisionText},
        RefusedCase{"NoRoom", randomGoal("Crowded", 600, 600, 1, false), noSlotsText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddGoalTest, ASuccessClearsTheEarlierFailure) {
    start();
    store().addGoal(fixedGoal("   ", {700}, false));
    EXPECT_EQ(store().error().get(), invalidText);
    // 700 is 11:40, already past at noon, and is accepted all the same.
    store().addGoal(fixedGoal("Tea", {700}, false));
    EXPECT_EQ(store().error().get(), "");
    EXPECT_EQ(state().goals.size(), 1u);
}

TEST_F(AddGoalTest, AFailedSaveKeepsTheStateAndSaysWhy) {
    start();
    // Set after start(), so the failure meets the save that addGoal makes.
    files.writeFailure = platform::FakeFiles::once("the disk is full");
    store().addGoal(fixedGoal("Tea", {1000}, false));
    EXPECT_EQ(store().error().get(), "Could not save: the disk is full");
    EXPECT_TRUE(state().goals.empty());
    EXPECT_TRUE(state().history.empty());
}

class RemoveGoalTest : public ReminderStoreTest {
  protected:
    // The history gets four entries: 0 to 2 are the Walk goal's 09:00, 12:00 and 18:00, and 3 is
    // the other goal's 19:00. The tests below rely on these positions.
    void SetUp() override {
        clock.wallClock = wall("2026-05-04 12:00 +02:00");
        add(before, fixedGoal("Walk", {540, 720, 1080}, true,
                              {wall("2026-05-04 09:00 +02:00"), wall("2026-05-04 12:00 +02:00"),
                               wall("2026-05-04 18:00 +02:00")}));
        add(before, fixedGoal("Other", {1140}, false, {wall("2026-05-04 19:00 +02:00")}));
        // Has to happen before start(), which saves this state for the store to load.
        before.history.mutableAt(0).claimed = true;
        start(before);
        popupsBefore = store().reminderPopups().get();
    }

    OrvaneState before;
    std::vector<Occurrence> popupsBefore;
};

// A reminder due exactly now counts as past and stays. Only 18:00 goes, so the other goal's entry
// moves from index 3 to 2.
TEST_F(RemoveGoalTest, KeepsThePastRemindersAndDropsTheComingOnes) {
    store().removeGoal(before.goals[0].id);
    ASSERT_EQ(state().goals.size(), 1u);
    EXPECT_EQ(state().goals[0].title, "Other");
    const auto history = state().history.toVector();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].id, before.history[0].id);  // 09:00, checked off
    EXPECT_EQ(history[1].id, before.history[1].id);  // 12:00, due this very moment
    EXPECT_EQ(history[2].id, before.history[3].id);  // the other goal's
    EXPECT_EQ(saved(), state());
    EXPECT_EQ(store().reminderPopups().get(), popupsBefore);
}

TEST_F(RemoveGoalTest, AnUnknownIdRemovesNothingButStillSaves) {
    // Compared as a difference, so that any writes made while starting do not matter.
    const int writes = files.writes;
    store().removeGoal(Uuid::random());
    EXPECT_EQ(state().goals, store().state()->goals);
    EXPECT_EQ(state().history.size(), 4u);
    EXPECT_EQ(files.writes, writes + 1);
}

// The goal is gone after the removal, yet its unchecked 12:00 reminder is still counted.
TEST_F(RemoveGoalTest, TheDueCountKeepsThePastUncheckedRemindersOfARemovedGoal) {
    EXPECT_EQ(store().dueCount(), 1);  // 12:00; 09:00 is checked off
    store().removeGoal(before.goals[0].id);
    EXPECT_EQ(store().dueCount(), 1);
}

TEST_F(ReminderStoreTest, TheDueCountMovesOnlyWithTheTick) {
    // Two seconds before the first reminder; advancing by 5 passes 09:00 without running a tick.
    clock.wallClock = wall("2026-05-04 08:59:58 +02:00");
    OrvaneState before;
    add(before, fixedGoal("Walk", {540, 600}, false,
                          {wall("2026-05-04 09:00 +02:00"), wall("2026-05-04 10:00 +02:00")}));
    start(before);
    EXPECT_EQ(store().dueCount(), 0);
    clock.advance(5);
    EXPECT_EQ(store().dueCount(), 0);
    store().tick();
    EXPECT_EQ(store().dueCount(), 1);
    // Checking a reminder off lowers the count at once, with no further tick.
    store().claim(before.history[0].id);
    EXPECT_EQ(store().dueCount(), 0);
}

// The goal and its reminders reach the real file and come back with the next start.
TEST(GoalsOnDisk, AnAddedGoalIsThereAfterARestart) {
    testing::TempFolder temp;
    platform::PosixFiles files{(temp / "data").string(), (temp / "home").string()};
    platform::FakeClock clock;
    clock.wallClock = wall("2026-05-04 12:00 +02:00");
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    PinnedCalendar calendar("Europe/Berlin");
    platform::SeededRandom random;
    const StoreServices services{files, clock,        timers,    notifications,
                                 input, applications, &calendar, &random};

    // Lives outside the block, so the state can be compared after the first store is gone.
    OrvaneState written;
    {
        OrvaneStore store(services);
        store.addGoal(randomGoal("Stretch", 780, 840, 4, true));
        ASSERT_EQ(store.error().get(), "");
        written = store.state().get();
    }
    // The first store is destroyed by now, so this one can know the goal only from the disk.
    OrvaneStore again(services);
    EXPECT_EQ(again.state().get(), written);
    EXPECT_EQ(again.state()->history.size(), 4u);
}

// Without a pinned zone and seed the store plans in the system's zone with the kernel's random.
TEST(GoalsOnTheHost, PlanInTheSystemsZone) {
    platform::FakeFiles files;
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    OrvaneStore store(StoreServices{files, clock, timers, notifications, input, applications});
    // The window is the whole day, 0 to 1439, with the largest count the tests see accepted.
    store.addGoal(randomGoal("Anywhere", 0, 1439, 10, false));
    ASSERT_EQ(store.error().get(), "");
    const Calendar& calendar = store.calendar();
    const auto& due = store.state()->goals.at(0).due;
    ASSERT_EQ(due.size(), 10u);
    // The host's zone is unknown, so no exact instants can be expected, only that the first and
    // last share a day and lie ahead of the clock.
    EXPECT_TRUE(calendar.sameDay(due.front(), due.back()));
    EXPECT_GT(due.front(), clock.wallClock);
}

}  // namespace
}  // namespace orvane
