// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/seeded_random.h"
#include "tests/core/wall_time.h"

namespace orvane {

// Found by argument-dependent lookup, so it lives beside ScheduleError, not in the unnamed
// namespace.
std::ostream& operator<<(std::ostream& out, ScheduleError error) {
    // Lets assertions print an error as its message. GoogleTest also uses it for the value inside
    // an optional, so a mismatch between expected and actual errors is readable.
    return out << describe(error);
}

namespace {

using testing::wall;

// A short description of another goal, turned into a full Goal by the test body. It can stand in
// the way in two ways: a fixed daily goal blocks its times on every day, and any due instant takes
// its own minute on its own day.
struct OtherGoal {
    bool fixed = false;
    bool daily = false;
    std::vector<std::int64_t> times = {};
    std::vector<std::string> due = {};
    bool sameId = false;  // carries the planned goal's own id
};

// One row of the planning tables. Designated initialisers must follow the order of declaration, so
// a new field has to go where the rows can still name it in sequence. Fields a row leaves out keep
// their defaults, which is why a row without an error expects a plan.
struct PlanCase {
    std::string name;
    std::string zone;
    std::string now;
    // Chooses between two kinds of planning. A fixed goal uses times and ignores the window and
    // the count, so an end of -3 does no harm. Any other goal draws count minutes from the window
    // and ignores times, so a time of -5 does no harm.
    bool fixed = false;
    // Matters to a fixed goal planned strictly: its times are then compared with coming reminders
    // on any day, not only on the day being planned. 847 is 14:07, so on 1 June it collides with a
    // reminder at 14:07 on 5 June, but not with one of 30 May, which is past.
    bool daily = false;
    // Minutes since local midnight, like end and times: 540 is 09:00 and 1080 is 18:00. A value
    // below 0 makes a goal with a window invalid.
    std::int64_t start = 0;
    // The last minute of the window, itself included, so 600 to 600 offers exactly one minute. It
    // may not lie before start nor past 1439, the last minute of the day.
    std::int64_t end = 0;
    // Valid from 1 to 10 for a goal with a window; 0 and 11 are refused.
    std::int64_t count = 0;
    // For a fixed goal the list may be unsorted and hold duplicates: 1080, 600, 600 gives 10:00
    // and 18:00 once each. An empty list, or a single value outside 0 to 1439, makes the goal
    // invalid, and that is reported before any collision.
    std::vector<std::int64_t> times = {};
    std::vector<OtherGoal> others = {};
    // Starts the search on the next local day without moving its end. From 1 June the last day
    // tried is 9 June either way, so this leaves eight days instead of nine.
    bool tomorrow = false;
    // Makes a fixed goal fail with a collision where it would otherwise move on to a later day.
    // For a goal that does not repeat daily only the first day with times still ahead counts: at
    // 11:00 a clash at 10:00 today is past, and the plan is 10:00 tomorrow.
    bool strict = false;
    std::vector<std::string> expected = {};  // wall times with their offsets
    // When set, the plan must fail with exactly this error and expected is not read.
    std::optional<ScheduleError> error = {};
};

// Shows the name of the row in a failure report instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const PlanCase& c) {
    return out << c.name;
}

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

// Turns the row into goals and a calendar, runs one plan and compares either the error or the
// complete list of instants. The list is compared in order, so an unsorted plan fails as well.
TEST_P(PlanTest, PlansTheFirstDayThatFits) {
    const PlanCase& c = GetParam();
    const Calendar calendar(c.zone);
    // The expected offsets hold only for the zone the row names. If the calendar ended up with
    // another zone, the comparisons below would fail in a confusing way, so the test stops here.
    ASSERT_EQ(calendar.zoneId(), c.zone);

    Goal goal;
    goal.title = "Stretch";
    goal.fixed = c.fixed;
    goal.daily = c.daily;
    goal.start = c.start;
    goal.end = c.end;
    goal.count = c.count;
    goal.times = c.times;
    std::vector<Goal> others;
    for (const OtherGoal& o : c.others) {
        Goal other;
        // With the same id the other goal is the planned goal itself, as happens when an existing
        // goal is planned again. Its own times and reminders must then not block it, even in a
        // strict plan.
        if (o.sameId)
            other.id = goal.id;
        other.title = "Other";
        other.fixed = o.fixed;
        other.daily = o.daily;
        // A window over the whole day, the same for every other goal. It must have no effect: if a
        // window counted as occupied, no minute would be left in any row that has another goal.
        // Only blocked times and due instants matter.
        other.start = 0;
        other.end = 1439;
        other.count = 1;
        other.times = o.times;
        // Parsed with the offset in the text, so a due instant is an exact point in time whatever
        // zone the row plans in.
        for (const auto& due : o.due)
            other.due.push_back(wall(due));
        others.push_back(other);
    }

    // The seed does not matter in these tables. In each row that draws minutes and expects a plan,
    // the free minutes number exactly count, so there is only one possible result. From 600 to 604
    // with 602 blocked and 603 taken, a count of 3 can only give 600, 601 and 604.
    platform::SeededRandom random;
    const PlanResult result =
        Scheduler::plan(goal, others, wall(c.now), c.tomorrow, c.strict, calendar, random);
    if (c.error) {
        EXPECT_EQ(result.error, c.error);
        // A failed plan must not hand over the minutes it found before it gave up.
        EXPECT_TRUE(result.instants.empty());
        return;
    }
    // The optional is read only if the assertion fails, and then it holds an error.
    ASSERT_FALSE(result.error) << *result.error;
    std::vector<Instant> expected;
    for (const auto& text : c.expected)
        expected.push_back(wall(text));
    EXPECT_EQ(result.instants, expected);
}

const ScheduleError invalid = ScheduleError::invalid;
const ScheduleError collision = ScheduleError::collision;
const ScheduleError noSlots = ScheduleError::noSlots;

// Blocks the given minutes on every day although it has no due instants, so a lenient plan for the
// same minute runs out of days instead of finding a later one.
OtherGoal dailyAt(std::vector<std::int64_t> times) {
    return {.fixed = true, .daily = true, .times = std::move(times)};
}
// Not fixed and not daily, so it occupies only the minutes of these instants. Seconds are dropped
// for this: a reminder at 10:00:30 takes the minute 10:00.
OtherGoal plannedAt(std::vector<std::string> due) {
    return {.due = std::move(due)};
}
// Both ends are included, so days 1 to 8 give eight texts from 2024-06-01 to 2024-06-08. The zero
// in front of a single digit keeps the date format that the parser of these texts expects.
std::vector<std::string> tenAmFromJune(int firstDay, int lastDay) {
    std::vector<std::string> due = {};
    for (int day = firstDay; day <= lastDay; ++day)
        due.push_back("2024-06-" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                      " 10:00 +00:00");
    return due;
}

// UTC has no clock changes, so only the search rules are at work. A plan lies later than now, so a
// time equal to now counts as past. The search covers nine days including today: with 10:00 taken
// on 1 to 8 June the plan falls on the 9th, and with the 9th taken too there are no slots. A day
// is used whole or not at all: with 11:00 taken, 10:00 and 11:00 both move to the next day.
INSTANTIATE_TEST_SUITE_P(
    Utc, PlanTest,
    ::testing::Values(PlanCase{.name = "FixedKeepsOnlyTodaysRemainingTimes",
                               .zone = "UTC",
                               .now = "2024-06-01 12:00 +00:00",
                               .fixed = true,
                               .times = {540, 1080},
                               .expected = {"2024-06-01 18:00 +00:00"}},
                      PlanCase{.name = "FixedExactlyAtNowIsNotLater",
                               .zone = "UTC",
                               .now = "2024-06-01 18:00 +00:00",
                               .fixed = true,
                               .times = {540, 1080},
                               .expected = {"2024-06-02 09:00 +00:00", "2024-06-02 18:00 +00:00"}},
                      PlanCase{.name = "FixedDuplicatesPlanOnceAndSortTheTimes",
                               .zone = "UTC",
                               .now = "2024-06-01 08:00 +00:00",
                               .fixed = true,
                               .times = {1080, 600, 600},
                               .expected = {"2024-06-01 10:00 +00:00", "2024-06-01 18:00 +00:00"}},
                      PlanCase{.name = "FixedIgnoresWindowAndCount",
                               .zone = "UTC",
                               .now = "2024-06-01 08:00 +00:00",
                               .fixed = true,
                               .start = 900,
                               .end = -3,
                               .count = 0,
                               .times = {600},
                               .expected = {"2024-06-01 10:00 +00:00"}},
                      PlanCase{.name = "FixedTime1440IsInvalid",
                               .zone = "UTC",
                               .now = "2024-06-01 08:00 +00:00",
                               .fixed = true,
                               .times = {540, 1440},
                               .error = invalid},
                      PlanCase{.name = "FixedNegativeTimeIsInvalid",
                               .zone = "UTC",
                               .now = "2024-06-01 08:00 +00:00",
                               .fixed = true,
                               .times = {-1, 540},
                               .error = invalid},
                      PlanCase{.name = "FixedWithoutTimesIsInvalid",
                               .zone = "UTC",
                               .now = "2024-06-01 08:00 +00:00",
                               .fixed = true,
                               .error = invalid},
                      PlanCase{.name = "InvalidComesBeforeCollision",
                               .zone = "UTC",
                               .now = "2024-06-01 08:00 +00:00",
                               .fixed = true,
                               .daily = true,
                               .times = {600, 1440},
                               .others = {dailyAt({600})},
                               .strict = true,
                               .error = invalid},
                      PlanCase{.name = "StrictDailyMeetsADailyFixedMinute",
                               .zone = "UTC",
                               .now = "2024-06-01 08:00 +00:00",
                               .fixed = true,
                               .daily = true,
                               .times = {600},
                               .others = {dailyAt({600})},
                               .strict = true,
                               .error = collision},
                      PlanCase{.name = "StrictDailyMeetsAComingReminderOnAnyDay",
                               .zone = "UTC",
                               .now = "2024-06-01 12:00 +00:00",
                               .fixed = true,
                               .daily = true,
                               .times = {847},
                               .others = {plannedAt({"2024-06-05 14:07 +00:00"})},
                               .strict = true,
                               .error = collision},
                      PlanCase{.name = "StrictDailyIgnoresPastReminders",
                               .zone = "UTC",
                               .now = "2024-06-01 12:00 +00:00",
                               .fixed = true,
                               .daily = true,
                               .times = {847},
                               .others = {plannedAt({"2024-05-30 14:07 +00:00"})},
                               .strict = true,
                               .expected = {"2024-06-01 14:07 +00:00"}},
                      PlanCase{.name = "StrictNonDailyMeetsATakenInstant",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .times = {600},
                               .others = {plannedAt({"2024-06-01 10:00 +00:00"})},
                               .strict = true,
                               .error = collision},
                      PlanCase{.name = "StrictNonDailyMeetsABlockedMinute",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .times = {600},
                               .others = {dailyAt({600})},
                               .strict = true,
                               .error = collision},
                      PlanCase{.name = "StrictNonDailyOnlyLooksAtTheFirstDayWithFutureTimes",
                               .zone = "UTC",
                               .now = "2024-06-01 11:00 +00:00",
                               .fixed = true,
                               .times = {600},
                               .others = {plannedAt({"2024-06-01 10:00 +00:00"})},
                               .strict = true,
                               .expected = {"2024-06-02 10:00 +00:00"}},
                      PlanCase{.name = "LenientSkipsTheClashingDay",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .times = {600},
                               .others = {plannedAt({"2024-06-01 10:00 +00:00"})},
                               .expected = {"2024-06-02 10:00 +00:00"}},
                      PlanCase{.name = "LenientUsesADayWholeOrNotAtAll",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .times = {600, 660},
                               .others = {plannedAt({"2024-06-01 11:00 +00:00"})},
                               .expected = {"2024-06-02 10:00 +00:00", "2024-06-02 11:00 +00:00"}},
                      PlanCase{.name = "TakenInstantsCountByTheirMinute",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .times = {600},
                               .others = {plannedAt({"2024-06-01 10:00:30 +00:00"})},
                               .expected = {"2024-06-02 10:00 +00:00"}},
                      PlanCase{.name = "LenientAgainstABlockedMinuteRunsOutOfDays",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .daily = true,
                               .times = {600},
                               .others = {dailyAt({600})},
                               .error = noSlots},
                      PlanCase{.name = "EightBusyDaysLeaveTheNinth",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .times = {600},
                               .others = {plannedAt(tenAmFromJune(1, 8))},
                               .expected = {"2024-06-09 10:00 +00:00"}},
                      PlanCase{.name = "NineBusyDaysLeaveNone",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .times = {600},
                               .others = {plannedAt(tenAmFromJune(1, 9))},
                               .error = noSlots},
                      PlanCase{.name = "FromTomorrowTheSearchEndsOnTheSameDay",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .times = {600},
                               .others = {plannedAt(tenAmFromJune(2, 9))},
                               .tomorrow = true,
                               .error = noSlots},
                      PlanCase{.name = "TheGoalItselfAmongTheOthersIsIgnored",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .fixed = true,
                               .daily = true,
                               .times = {600},
                               .others = {{.fixed = true,
                                           .daily = true,
                                           .times = {600},
                                           .due = {"2024-06-01 10:00 +00:00"},
                                           .sameId = true}},
                               .strict = true,
                               .expected = {"2024-06-01 10:00 +00:00"}},
                      PlanCase{.name = "RandomOneMinuteWindowToday",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .start = 600,
                               .end = 600,
                               .count = 1,
                               .expected = {"2024-06-01 10:00 +00:00"}},
                      PlanCase{.name = "RandomOneMinuteWindowJustPassed",
                               .zone = "UTC",
                               .now = "2024-06-01 10:00:30 +00:00",
                               .start = 600,
                               .end = 600,
                               .count = 1,
                               .expected = {"2024-06-02 10:00 +00:00"}},
                      PlanCase{.name = "RandomTomorrowLeavesTodayEmpty",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .start = 600,
                               .end = 600,
                               .count = 1,
                               .tomorrow = true,
                               .expected = {"2024-06-02 10:00 +00:00"}},
                      PlanCase{.name = "RandomAtTheDaysLastMinutePlansTomorrow",
                               .zone = "UTC",
                               .now = "2024-06-01 23:59 +00:00",
                               .start = 540,
                               .end = 541,
                               .count = 2,
                               .expected = {"2024-06-02 09:00 +00:00", "2024-06-02 09:01 +00:00"}},
                      PlanCase{
                          .name = "RandomWholeWindowAroundBlockedAndTaken",
                          .zone = "UTC",
                          .now = "2024-06-01 09:00 +00:00",
                          .start = 600,
                          .end = 604,
                          .count = 3,
                          .times = {-5},
                          .others = {dailyAt({602}), plannedAt({"2024-06-01 10:03:59 +00:00"})},
                          .expected = {"2024-06-01 10:00 +00:00", "2024-06-01 10:01 +00:00",
                                       "2024-06-01 10:04 +00:00"}},
                      PlanCase{.name = "RandomNoSlotsAfterNineDays",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .start = 600,
                               .end = 604,
                               .count = 5,
                               .others = {dailyAt({602})},
                               .error = noSlots},
                      PlanCase{.name = "RandomCountZeroIsInvalid",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .start = 600,
                               .end = 700,
                               .count = 0,
                               .error = invalid},
                      PlanCase{.name = "RandomCountElevenIsInvalid",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .start = 600,
                               .end = 700,
                               .count = 11,
                               .error = invalid},
                      PlanCase{.name = "RandomEndBeforeStartIsInvalid",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .start = 700,
                               .end = 699,
                               .count = 1,
                               .error = invalid},
                      PlanCase{.name = "RandomStartBelowTheDayIsInvalid",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .start = -1,
                               .end = 10,
                               .count = 1,
                               .error = invalid},
                      PlanCase{.name = "RandomEndPastTheDayIsInvalid",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .start = 1400,
                               .end = 1440,
                               .count = 1,
                               .error = invalid},
                      PlanCase{.name = "RandomIgnoresStrictAndDaily",
                               .zone = "UTC",
                               .now = "2024-06-01 09:00 +00:00",
                               .daily = true,
                               .start = 600,
                               .end = 601,
                               .count = 2,
                               .others = {dailyAt({1000})},
                               .strict = true,
                               .expected = {"2024-06-01 10:00 +00:00", "2024-06-01 10:01 +00:00"}}),
    [](const auto& info) { return info.param.name; });

// Minutes are wall-clock minutes, so a day may lack some or hold them twice. Berlin jumps from
// 02:00 to 03:00 on 31 March 2024, so from 119 to 180 only 01:59 and 03:00 exist. Lord Howe skips
// just 120 to 149. A repeated minute counts once, by its first occurrence: at the first 02:30 on
// 27 October the next plan is 02:30 on the 28th, not an hour later. Apia had no 30 December 2011,
// so the day after the 29th is the 31st.
INSTANTIATE_TEST_SUITE_P(
    ClockChanges, PlanTest,
    ::testing::Values(PlanCase{.name = "BerlinWindowInsideTheSkippedHourWaitsADay",
                               .zone = "Europe/Berlin",
                               .now = "2024-03-31 00:30 +01:00",
                               .start = 130,
                               .end = 130,
                               .count = 1,
                               .expected = {"2024-04-01 02:10 +02:00"}},
                      PlanCase{.name = "BerlinSkippedHourYieldsNoCandidates",
                               .zone = "Europe/Berlin",
                               .now = "2024-03-31 00:30 +01:00",
                               .start = 119,
                               .end = 180,
                               .count = 2,
                               .expected = {"2024-03-31 01:59 +01:00", "2024-03-31 03:00 +02:00"}},
                      PlanCase{.name = "BerlinFixedTimeInTheGapIsLeftOut",
                               .zone = "Europe/Berlin",
                               .now = "2024-03-31 00:00 +01:00",
                               .fixed = true,
                               .times = {90, 150, 210},
                               .expected = {"2024-03-31 01:30 +01:00", "2024-03-31 03:30 +02:00"}},
                      PlanCase{.name = "BerlinFixedTimeOnlyInTheGapWaitsADay",
                               .zone = "Europe/Berlin",
                               .now = "2024-03-31 00:00 +01:00",
                               .fixed = true,
                               .times = {150},
                               .expected = {"2024-04-01 02:30 +02:00"}},
                      PlanCase{.name = "BerlinRepeatedTimeTakesTheFirst",
                               .zone = "Europe/Berlin",
                               .now = "2024-10-27 00:00 +02:00",
                               .fixed = true,
                               .times = {150},
                               .expected = {"2024-10-27 02:30 +02:00"}},
                      PlanCase{.name = "BerlinSecondOccurrenceIsNeverUsed",
                               .zone = "Europe/Berlin",
                               .now = "2024-10-27 02:30 +02:00",
                               .fixed = true,
                               .times = {150},
                               .expected = {"2024-10-28 02:30 +01:00"}},
                      PlanCase{.name = "BerlinRepeatedMinutesAreCandidatesOnce",
                               .zone = "Europe/Berlin",
                               .now = "2024-10-27 00:00 +02:00",
                               .start = 120,
                               .end = 122,
                               .count = 3,
                               .expected = {"2024-10-27 02:00 +02:00", "2024-10-27 02:01 +02:00",
                                            "2024-10-27 02:02 +02:00"}},
                      PlanCase{.name = "NewYorkWindowInsideTheSkippedHourWaitsADay",
                               .zone = "America/New_York",
                               .now = "2024-03-10 00:00 -05:00",
                               .start = 150,
                               .end = 150,
                               .count = 1,
                               .expected = {"2024-03-11 02:30 -04:00"}},
                      PlanCase{.name = "NewYorkHalfPastOneTakesTheFirst",
                               .zone = "America/New_York",
                               .now = "2024-11-03 00:00 -04:00",
                               .fixed = true,
                               .times = {90},
                               .expected = {"2024-11-03 01:30 -04:00"}},
                      PlanCase{.name = "NewYorkTomorrowOntoTheFallBackDay",
                               .zone = "America/New_York",
                               .now = "2024-11-02 23:00 -04:00",
                               .fixed = true,
                               .times = {90},
                               .tomorrow = true,
                               .expected = {"2024-11-03 01:30 -04:00"}},
                      PlanCase{.name = "NewYorkTheLongDayCountsAsOne",
                               .zone = "America/New_York",
                               .now = "2024-11-03 23:30 -05:00",
                               .fixed = true,
                               .times = {1380},
                               .expected = {"2024-11-04 23:00 -05:00"}},
                      PlanCase{.name = "LordHoweWindowInsideTheSkippedHalfHour",
                               .zone = "Australia/Lord_Howe",
                               .now = "2024-10-06 00:00 +10:30",
                               .start = 135,
                               .end = 135,
                               .count = 1,
                               .expected = {"2024-10-07 02:15 +11:00"}},
                      PlanCase{.name = "LordHoweSkippedHalfHourYieldsNoCandidates",
                               .zone = "Australia/Lord_Howe",
                               .now = "2024-10-06 00:00 +10:30",
                               .start = 119,
                               .end = 150,
                               .count = 2,
                               .expected = {"2024-10-06 01:59 +10:30", "2024-10-06 02:30 +11:00"}},
                      PlanCase{.name = "LordHoweRepeatedHalfHourTakesTheFirst",
                               .zone = "Australia/Lord_Howe",
                               .now = "2024-04-07 00:00 +11:00",
                               .fixed = true,
                               .times = {105},
                               .expected = {"2024-04-07 01:45 +11:00"}},
                      PlanCase{.name = "ApiaBeforeTheMissingDay",
                               .zone = "Pacific/Apia",
                               .now = "2011-12-29 09:00 -10:00",
                               .fixed = true,
                               .times = {600},
                               .expected = {"2011-12-29 10:00 -10:00"}},
                      PlanCase{.name = "ApiaThirtiethOfDecemberDoesNotExist",
                               .zone = "Pacific/Apia",
                               .now = "2011-12-29 11:00 -10:00",
                               .fixed = true,
                               .times = {600},
                               .expected = {"2011-12-31 10:00 +14:00"}},
                      PlanCase{.name = "ApiaTomorrowOfTheTwentyNinthIsTheThirtyFirst",
                               .zone = "Pacific/Apia",
                               .now = "2011-12-29 08:00 -10:00",
                               .start = 600,
                               .end = 600,
                               .count = 1,
                               .tomorrow = true,
                               .expected = {"2011-12-31 10:00 +14:00"}},
                      PlanCase{.name = "KolkataHalfHourOffset",
                               .zone = "Asia/Kolkata",
                               .now = "2024-06-01 12:00 +05:30",
                               .fixed = true,
                               .times = {540, 1080},
                               .expected = {"2024-06-01 18:00 +05:30"}},
                      PlanCase{.name = "KolkataLastMinuteOfTheDay",
                               .zone = "Asia/Kolkata",
                               .now = "2024-06-01 23:59:30 +05:30",
                               .start = 1439,
                               .end = 1439,
                               .count = 1,
                               .expected = {"2024-06-02 23:59 +05:30"}}),
    [](const auto& info) { return info.param.name; });

// Every choice of count distinct free minutes must be equally likely: 6 free minutes and count 2
// give 15 subsets, each expected 4,000 times in 60,000 plans.
TEST(PlanRandomness, EverySubsetOfFreeMinutesIsEquallyLikely) {
    const Calendar calendar("UTC");
    // An hour before the window opens, so all of its minutes are still ahead and each plan falls
    // on this day.
    const Instant now = wall("2024-06-01 09:00 +00:00");
    Goal goal;
    goal.title = "Water";
    // Minutes 600 to 607 are eight, and the blocker takes two of them away. Choosing 2 of the
    // remaining 6 gives 6 * 5 / 2 = 15 pairs.
    goal.start = 600;
    goal.end = 607;
    goal.count = 2;
    Goal blocker;
    blocker.fixed = true;
    blocker.daily = true;
    // One blocked minute lies near each end of the window, so the free minutes are not one
    // unbroken run. Picking an offset and stepping past blocked minutes would favour their
    // neighbours, and the counts would show it.
    blocker.times = {601, 606};  // leaves 600, 602, 603, 604, 605, 607

    // Created once, before the loop, so that its sequence carries on from plan to plan. A
    // generator made inside the loop with this seed would give the same pair 60,000 times. The
    // fixed seed makes the outcome of the statistical test the same in every run.
    platform::SeededRandom random(20240601);
    std::map<std::pair<int, int>, int> frequency;
    constexpr int draws = 60'000;
    for (int i = 0; i < draws; ++i) {
        const PlanResult result =
            Scheduler::plan(goal, std::vector{blocker}, now, false, false, calendar, random);
        ASSERT_FALSE(result.error);
        ASSERT_EQ(result.instants.size(), 2u);
        // The strict order also makes each pair its own key: 600 and 604 are always counted as
        // {600, 604}, never the other way round.
        ASSERT_LT(result.instants[0], result.instants[1]);
        ASSERT_TRUE(calendar.sameDay(result.instants[0], result.instants[1]));
        ASSERT_GT(result.instants[0], now);
        const int a = calendar.minuteOfDay(result.instants[0]);
        const int b = calendar.minuteOfDay(result.instants[1]);
        ASSERT_NE(a, 601);
        ASSERT_NE(b, 606);
        ++frequency[{a, b}];
    }
    // The map holds only pairs that were drawn, so a pair that never came up would be left out of
    // the sum below. Its share would be (0 - 4000)^2 / 4000 = 4000, far over the limit, and the
    // size check stands in for it.
    ASSERT_EQ(frequency.size(), 15u);
    // The divisor is a floating-point value, so the expected count stays exact if the number of
    // draws is changed to one that 15 does not divide.
    const double expected = draws / 15.0;
    double chiSquare = 0;
    // Adds the squared distance from the expected count, relative to that count. A pair seen 4,100
    // times adds 100 * 100 / 4000 = 2.5.
    for (const auto& [subset, observed] : frequency)
        chiSquare += (observed - expected) * (observed - expected) / expected;
    EXPECT_LT(chiSquare, 36.123);  // 14 degrees of freedom at the 0.001 level
}

// Whatever the zone, day and window: a plan is ascending, distinct, on one day, whole minutes,
// later than now, inside the window and clear of the other goal.
TEST(PlanRandomness, EveryPlanKeepsItsPromises) {
    // One generator serves both the made-up cases and the plans. A change in how many numbers a
    // plan draws therefore changes all later cases, but a run with unchanged code repeats exactly.
    platform::SeededRandom random(7);
    // Berlin, New York and Lord Howe change their clocks during 2024, the last by half an hour.
    // Kolkata has an offset that is not a whole number of hours.
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
                             "Pacific/Apia", "Asia/Kolkata", "UTC"}) {
        const Calendar calendar(zone);
        for (int i = 0; i < 300; ++i) {
            // 2024 is a leap year, so 366 * 86400 seconds reach from its start to the last second
            // of 31 December in UTC. The instant is usually not on a whole minute, which tests
            // that plans do not inherit its seconds.
            const Instant now = wall("2024-01-01 00:00 +00:00") +
                                static_cast<double>(uniformBelow(random, 366 * 86400));
            Goal goal;
            goal.start = static_cast<std::int64_t>(uniformBelow(random, 1440));
            // The bound shrinks with start so that end never passes 1439: a start of 1400 leaves
            // 40 choices, 1400 to 1439. At 1439 the bound is 1, and the window is that single
            // minute.
            goal.end =
                goal.start + static_cast<std::int64_t>(uniformBelow(random, 1440 - goal.start));
            // Gives 1 to 10, the whole valid range, so none of these goals can fail as invalid.
            goal.count = 1 + static_cast<std::int64_t>(uniformBelow(random, 10));
            Goal other;
            other.fixed = true;
            other.daily = true;
            // Blocks the first minute and the middle one. The division rounds down, so both are
            // the same minute if the window has one or two minutes: 600 to 601 gives 600 twice.
            other.times = {goal.start, (goal.start + goal.end) / 2};
            // Even rounds start tomorrow and odd ones today. The plan is never strict.
            const PlanResult result =
                Scheduler::plan(goal, std::vector{other}, now, i % 2 == 0, false, calendar, random);
            if (result.error) {
                // The goals are valid and a goal with a window never reports a collision, so lack
                // of room is the only failure left.
                EXPECT_EQ(*result.error, ScheduleError::noSlots) << zone;
                // Giving up is allowed only for a tight window. The left side is the number of
                // minutes less the two blocked ones: 600 to 609 gives 10 - 2 = 8. Failing with a
                // count of 10 passes, as 8 < 11, but failing with a count of 5 is reported, as 8 <
                // 6 is false.
                EXPECT_LT(goal.end - goal.start + 1 - 2, goal.count + 1) << zone;
                continue;
            }
            // A plan delivers the full count or fails; it never returns fewer minutes.
            ASSERT_EQ(result.instants.size(), static_cast<std::size_t>(goal.count));
            for (std::size_t k = 0; k < result.instants.size(); ++k) {
                const Instant instant = result.instants[k];
                if (k > 0) {
                    // Strictly less, so this covers both the order and the absence of duplicates.
                    EXPECT_LT(result.instants[k - 1], instant);
                    EXPECT_TRUE(calendar.sameDay(result.instants[0], instant));
                }
                EXPECT_GT(instant, now);
                // An instant that equals the start of its own minute has no seconds or fractions.
                EXPECT_EQ(calendar.minuteStart(instant), instant);
                const int minute = calendar.minuteOfDay(instant);
                // The window is checked on the wall clock rather than by time elapsed since
                // midnight, because the two differ after a clock change.
                EXPECT_GE(minute, goal.start);
                EXPECT_LE(minute, goal.end);
                EXPECT_NE(minute, other.times[0]);
                EXPECT_NE(minute, other.times[1]);
            }
            // Even rounds asked for tomorrow, so today must stay empty in the local zone. The
            // first instant is enough, as the others are on the same day. Odd rounds allow today
            // or a later day, so there is nothing to check.
            if (i % 2 == 0) {
                EXPECT_FALSE(calendar.sameDay(result.instants[0], now)) << zone;
            }
        }
    }
}

// Recording turns each due instant of a goal into one history entry, in the same order, with the
// goal's id and title copied in.
TEST(Record, OneUnnotifiedEntryPerDueInstant) {
    Goal goal;
    goal.id = *Uuid::parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    goal.title = "Walk";
    goal.due = {wall("2024-06-01 09:00 +02:00"), wall("2024-06-01 18:00 +02:00")};
    const auto occurrences = Scheduler::record(goal);
    ASSERT_EQ(occurrences.size(), 2u);
    // The id joins the goal's identifier in upper case, a hyphen and the Unix time in seconds.
    // 09:00 at +02:00 is 07:00 UTC, which is 1717200000 for midnight plus 25200. The second entry
    // is nine hours later, 32400 seconds more. The save file holds ids of the same form, so
    // changing it would break the match with stored entries.
    EXPECT_EQ(occurrences[0].id, "0F8FAD5B-D9CB-469F-A165-70867728950E-1717225200");
    EXPECT_EQ(occurrences[1].id, "0F8FAD5B-D9CB-469F-A165-70867728950E-1717257600");
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(occurrences[i].goalID, goal.id);
        EXPECT_EQ(occurrences[i].title, "Walk");
        EXPECT_EQ(occurrences[i].due, goal.due[i]);
        EXPECT_FALSE(occurrences[i].notified);
        EXPECT_FALSE(occurrences[i].claimed);
        // No award has been recorded yet, which is an absent value and not the same as an award of
        // zero.
        EXPECT_FALSE(occurrences[i].awardedCents);
    }
    // A goal without due instants is not an error; it simply yields no entries.
    goal.due.clear();
    EXPECT_TRUE(Scheduler::record(goal).empty());
}

TEST(Record, CutsFractionsTowardZero) {
    Goal goal;
    goal.id = *Uuid::parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    // The negative value separates cutting from rounding down: -1.5 becomes -1 when cut and would
    // become -2 when rounded down. Its id has two hyphens in a row, the separator and the minus
    // sign.
    goal.due = {fromUnixSeconds(1717225200.9), fromUnixSeconds(-1.5)};
    const auto occurrences = Scheduler::record(goal);
    EXPECT_EQ(occurrences[0].id, "0F8FAD5B-D9CB-469F-A165-70867728950E-1717225200");
    EXPECT_EQ(occurrences[1].id, "0F8FAD5B-D9CB-469F-A165-70867728950E--1");
}

// The exact wording is part of the contract. The first text names times, goal and count together
// because one error covers all bad input: a fixed time of 1440 and a count of 11 both report
// invalid.
TEST(Scheduler, ErrorsCarryTheirTexts) {
    EXPECT_EQ(describe(ScheduleError::invalid), "Enter valid times, a goal, and a reminder count.");
    EXPECT_EQ(describe(ScheduleError::collision),
              "A reminder already uses that minute. Choose another time.");
    EXPECT_EQ(describe(ScheduleError::noSlots),
              "Not enough free minutes. Widen the window or reduce the count.");
}

// The expected start of the minute is written with its offset, because a local time alone is
// ambiguous on the night the clocks go back.
struct MinuteCase {
    const char* zone;
    const char* instant;
    const char* minuteStart;
    int minuteOfDay;
};

TEST(Scheduler, MinuteAndMinuteOfDayReadTheWallClock) {
    // Minutes are cut, not rounded: 00:29:59 belongs to 29. The same instant is 18:59 in UTC,
    // which would give 1139, so using the wrong zone shows. On the clock-change rows the minute is
    // not the time elapsed since midnight either: both give 150, after 210 minutes in Berlin and
    // 120 on Lord Howe.
    const MinuteCase cases[] = {
        {"UTC", "2024-06-01 10:00:30 +00:00", "2024-06-01 10:00 +00:00", 600},
        {"Asia/Kolkata", "2024-06-01 00:29:59 +05:30", "2024-06-01 00:29 +05:30", 29},
        {"Asia/Kolkata", "2024-06-01 23:59:00 +05:30", "2024-06-01 23:59 +05:30", 1439},
        // The second 02:30 of the night the clocks go back is its own minute, not the first.
        {"Europe/Berlin", "2024-10-27 02:30:45 +01:00", "2024-10-27 02:30 +01:00", 150},
        {"Australia/Lord_Howe", "2024-10-06 02:30:10 +11:00", "2024-10-06 02:30 +11:00", 150},
    };
    for (const auto& c : cases) {
        const Calendar calendar(c.zone);
        EXPECT_EQ(Scheduler::minute(wall(c.instant), calendar), wall(c.minuteStart)) << c.instant;
        EXPECT_EQ(Scheduler::minuteOfDay(wall(c.instant), calendar), c.minuteOfDay) << c.instant;
    }
    const Calendar utc("UTC");
    // Far outside any date a calendar can represent, an instant comes back unchanged as its own
    // minute. Its minute of the day is -1, which lies outside 0 to 1439 and so can never equal a
    // real minute.
    EXPECT_EQ(Scheduler::minute(1e300, utc), 1e300);
    EXPECT_EQ(Scheduler::minuteOfDay(1e300, utc), -1);
}

}  // namespace
}  // namespace orvane
