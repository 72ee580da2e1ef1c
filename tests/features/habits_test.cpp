// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/habits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/wall_time.h"

namespace orvane {
namespace {

using orvane::testing::daysFromCivil;
using orvane::testing::wall;

struct Entry {
    std::string due;  // a wall time with its offset
    bool claimed = false;
    std::optional<std::int64_t> awarded = 500;
    bool preview = false;
};

// A day of the chart by its date, "2026-05-03".
struct Counted {
    std::string date;
    int due;
    int checked;
};

struct ChartCase {
    std::string name;
    std::string zone;
    std::string now;
    std::vector<Entry> entries;
    std::vector<Counted> days;  // every other day of the chart has no reminders
    int streak = 0;
    std::int64_t weekCents = 0;
    int firstWeekday = 1;
    std::string firstDay = "2026-04-05";  // the chart's oldest day
};

void PrintTo(const ChartCase& c, std::ostream* out) {
    *out << c.name;
}

std::int64_t dayOf(const std::string& date) {
    int year = 0, month = 0, day = 0;
    if (std::sscanf(date.c_str(), "%d-%d-%d", &year, &month, &day) != 3)
        throw std::invalid_argument("not a date: " + date);
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

SharedList<Occurrence> historyOf(const std::vector<Entry>& entries) {
    SharedList<Occurrence> history;
    int n = 0;
    for (const Entry& e : entries) {
        Occurrence occurrence;
        occurrence.id = (e.preview ? "preview-" : "goal-") + std::to_string(n++);
        occurrence.title = "Water";
        occurrence.due = wall(e.due);
        occurrence.notified = true;
        occurrence.claimed = e.claimed;
        occurrence.awardedCents = e.claimed ? e.awarded : std::nullopt;
        history.push_back(occurrence);
    }
    return history;
}

// Back from a day number to its date: the day's seconds since 1970, read in UTC.
std::string dateOf(std::int64_t day) {
    const auto seconds = static_cast<std::time_t>(day * 86'400);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[40];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday);
    return date;
}

// One reminder at the time on each of the days from the date on, checked off unless listed.
std::vector<Entry> daily(const std::string& from, int days, const std::string& time,
                         const std::string& offset, std::vector<int> missed = {}) {
    std::vector<Entry> entries;
    for (int i = 0; i < days; ++i) {
        const bool checked = std::find(missed.begin(), missed.end(), i) == missed.end();
        entries.push_back({dateOf(dayOf(from) + i) + " " + time + " " + offset, checked});
    }
    return entries;
}

// The same counts on each of the days from the date on.
std::vector<Counted> every(const std::string& from, int days, int due, int checked) {
    std::vector<Counted> counted;
    for (int i = 0; i < days; ++i)
        counted.push_back({dateOf(dayOf(from) + i), due, checked});
    return counted;
}

std::vector<Entry> joined(std::vector<Entry> a, const std::vector<Entry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr const char* berlin = "Europe/Berlin";
// A Monday.
constexpr const char* noon = "2026-05-04 12:00 +02:00";

std::vector<ChartCase> cases() {
    return {
        {"emptyHistory", berlin, noon, {}, {}, 0, 0},
        {"aDayWithEverythingChecked",
         berlin,
         noon,
         {{"2026-05-03 09:00 +02:00", true}, {"2026-05-03 21:00 +02:00", true, 37}},
         {{"2026-05-03", 2, 2}},
         1,
         0},
        {"aDayWithNothingChecked",
         berlin,
         noon,
         {{"2026-05-02 09:00 +02:00", true},
          {"2026-05-03 09:00 +02:00"},
          {"2026-05-03 21:00 +02:00"}},
         {{"2026-05-02", 1, 1}, {"2026-05-03", 2, 0}},
         0,
         0},
        {"aPartlyCheckedDayBreaksTheStreak",
         berlin,
         noon,
         {{"2026-05-02 09:00 +02:00", true},
          {"2026-05-03 09:00 +02:00", true},
          {"2026-05-03 21:00 +02:00"}},
         {{"2026-05-02", 1, 1}, {"2026-05-03", 2, 1}},
         0,
         0},
        // Checked off today, it counts for yesterday; the history keeps no time of checking off.
        // Just either side of midnight on the wall clock, which is not midnight in UTC.
        {"aReminderCheckedOffOnALaterDay",
         berlin,
         noon,
         {{"2026-05-02 23:59:59 +02:00", true}, {"2026-05-03 00:00 +02:00", true}},
         {{"2026-05-02", 1, 1}, {"2026-05-03", 1, 1}},
         2,
         0},
        {"todayOpenDoesNotBreakTheStreak",
         berlin,
         noon,
         {{"2026-05-03 09:00 +02:00", true}, {"2026-05-04 09:00 +02:00"}},
         {{"2026-05-03", 1, 1}, {"2026-05-04", 1, 0}},
         1,
         0},
        {"todayCheckedExtendsTheStreak",
         berlin,
         noon,
         {{"2026-05-03 09:00 +02:00", true}, {"2026-05-04 09:00 +02:00", true}},
         {{"2026-05-03", 1, 1}, {"2026-05-04", 1, 1}},
         2,
         500},
        {"theStreakAcrossDaysWithoutReminders",
         berlin,
         noon,
         {{"2026-04-28 09:00 +02:00"},
          {"2026-04-29 09:00 +02:00", true},
          {"2026-05-01 09:00 +02:00", true},
          {"2026-05-03 09:00 +02:00", true}},
         {{"2026-04-28", 1, 0}, {"2026-04-29", 1, 1}, {"2026-05-01", 1, 1}, {"2026-05-03", 1, 1}},
         3,
         0},
        // The oldest day starts at its midnight; the second before lies outside the chart and
        // matters only to the streak.
        {"theThirtyDayEdge",
         berlin,
         noon,
         {{"2026-04-04 23:59:59 +02:00", true}, {"2026-04-05 00:00 +02:00", true}},
         {{"2026-04-05", 1, 1}},
         2,
         0},
        {"aMissBeforeTheChartEndsAStreakThatFillsIt", berlin, noon,
         daily("2026-03-20", 46, "08:00", "+01:00", {4, 10}), every("2026-04-05", 30, 1, 1), 35,
         500},
        {"futureRemindersIgnored",
         berlin,
         noon,
         {{"2026-05-04 12:00 +02:00", true},
          {"2026-05-04 12:00:01 +02:00"},
          {"2026-05-05 09:00 +02:00", true}},
         {{"2026-05-04", 1, 1}},
         1,
         500},
        {"previewEntriesIgnored",
         berlin,
         noon,
         {{"2026-05-03 09:00 +02:00", true},
          {"2026-05-03 10:00 +02:00", false, std::nullopt, true},
          {"2026-05-04 10:00 +02:00", true, 500, true}},
         {{"2026-05-03", 1, 1}},
         1,
         0},
        // 30 December 2011 never happened in Samoa: the clock went from the 29th, 10 hours
        // behind UTC, straight to the 31st, 14 hours ahead. The chart shows 30 days that were.
        {"aDaySkippedByAZoneChange",
         "Pacific/Apia",
         "2011-12-31 12:00 +14:00",
         {{"2011-12-29 23:00 -10:00", true},
          {"2011-12-31 08:00 +14:00", true, 0},
          {"2011-12-01 00:00 -10:00", true},
          {"2011-11-30 23:59 -10:00"}},
         {{"2011-12-01", 1, 1}, {"2011-12-29", 1, 1}, {"2011-12-31", 1, 1}},
         3,
         500,
         4,  // Thursday: the week began on the 29th
         "2011-12-01"},
        // The day the clocks went forward has 23 hours, all of them its own.
        {"aShortDay",
         berlin,
         "2026-04-10 12:00 +02:00",
         {{"2026-03-29 00:30 +01:00", true}, {"2026-03-29 23:30 +02:00", true}},
         {{"2026-03-29", 2, 2}},
         1,
         0,
         1,
         "2026-03-12"},
        // Days before the chart are walked one after the other; the one the clocks went forward
        // ends an hour early, so late on it and early on the next are two days.
        {"aStreakBeforeTheChartAcrossAShortDay",
         berlin,
         noon,
         {{"2026-03-28 12:00 +01:00", true},
          {"2026-03-29 23:30 +02:00", true},
          {"2026-03-30 00:30 +02:00", true}},
         {},
         3,
         0},
        {"aStreakLongerThanTheChart", berlin, noon, daily("2026-01-01", 124, "08:00", "+01:00"),
         every("2026-04-05", 30, 1, 1), 124, 500},
        {"aStreakLongerThanTheChartEndsAtTheLastMiss", berlin, noon,
         joined(daily("2026-02-01", 92, "08:00", "+01:00", {10}),
                {{"2026-02-11 23:00 +01:00", true}}),
         every("2026-04-05", 29, 1, 1), 81, 0},
        // The week of a locale that starts it on Sunday holds yesterday; Monday's holds today only.
        {"theWeekFromSunday",
         berlin,
         noon,
         {{"2026-05-02 09:00 +02:00", true},
          {"2026-05-03 09:00 +02:00", true, 37},
          {"2026-05-04 09:00 +02:00", true},
          {"2026-05-04 10:00 +02:00", true, 0}},
         {{"2026-05-02", 1, 1}, {"2026-05-03", 1, 1}, {"2026-05-04", 2, 2}},
         3,
         537,
         7},
        {"theWeekFromMonday",
         berlin,
         noon,
         {{"2026-05-03 09:00 +02:00", true, 37}, {"2026-05-04 09:00 +02:00", true}},
         {{"2026-05-03", 1, 1}, {"2026-05-04", 1, 1}},
         2,
         500,
         1},
        // An entry saved before amounts were kept reads as the full reward.
        {"anAbsentAmountIsAFullReward",
         berlin,
         noon,
         {{"2026-05-04 09:00 +02:00", true, std::nullopt}},
         {{"2026-05-04", 1, 1}},
         1,
         500},
    };
}

class HabitChartTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(HabitChartTest, CountsTheDaysTheStreakAndTheWeek) {
    const ChartCase& c = GetParam();
    const Calendar calendar(c.zone);
    // Long cases are built in order; the chart must not rely on it, whether a little out of order
    // (neighbours swapped) or wholly (reversed).
    SharedList<Occurrence> history = historyOf(c.entries);
    std::vector<Occurrence> swapped = history.toVector();
    for (std::size_t i = 1; i < swapped.size(); i += 2)
        std::swap(swapped[i - 1], swapped[i]);
    std::vector<Occurrence> reversed = history.toVector();
    std::reverse(reversed.begin(), reversed.end());

    for (const auto& given :
         {history, SharedList<Occurrence>(swapped), SharedList<Occurrence>(reversed)}) {
        const habits::Chart chart = habits::chart(given, calendar, wall(c.now), c.firstWeekday);
        ASSERT_EQ(chart.days.size(), static_cast<std::size_t>(habits::chartDays));
        EXPECT_EQ(chart.days.front().number, dayOf(c.firstDay));
        EXPECT_EQ(chart.days.back().number, calendar.dayNumber(wall(c.now)));
        for (const habits::Day& day : chart.days) {
            int due = 0;
            int checked = 0;
            for (const Counted& counted : c.days) {
                if (dayOf(counted.date) == day.number) {
                    due = counted.due;
                    checked = counted.checked;
                }
            }
            EXPECT_EQ(day.due, due) << "day " << day.number;
            EXPECT_EQ(day.checked, checked) << "day " << day.number;
            EXPECT_EQ(calendar.dayNumber(day.start), day.number);
        }
        EXPECT_EQ(chart.streak, c.streak);
        EXPECT_EQ(chart.weekCents, c.weekCents);
    }
}

INSTANTIATE_TEST_SUITE_P(Histories, HabitChartTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(HabitChart, NothingToShowWhenTheCalendarCannotPlaceNow) {
    const Calendar calendar("Europe/Berlin");
    EXPECT_TRUE(
        habits::chart({}, calendar, std::numeric_limits<double>::quiet_NaN(), 1).days.empty());
    EXPECT_TRUE(habits::chart({}, calendar, 1e300, 1).days.empty());
}

TEST(HabitChart, WeekdaysCountFromMonday) {
    EXPECT_EQ(habits::weekday(dayOf("2026-05-04")), 1);
    EXPECT_EQ(habits::weekday(dayOf("2026-05-03")), 7);
    EXPECT_EQ(habits::weekday(dayOf("1970-01-01")), 4);
    EXPECT_EQ(habits::weekday(dayOf("1969-12-28")), 7);
}

}  // namespace
}  // namespace orvane
