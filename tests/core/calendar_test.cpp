// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar.h"

#include <gtest/gtest.h>
#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/wall_time.h"

namespace orvane {
namespace {

using testing::wall;

// Checks how a zone's calendar turns days and wall-clock times into instants, above all where
// clocks skip or repeat time. Expected values are written as local times with their UTC offset, so
// they name one instant whatever zone the tests run in. Fixed examples cover single times, day
// starts, day steps and day comparison; a sweep then compares the two ways of listing a day's
// minutes around the clock changes that ICU reports. The last test changes the process's TZ
// variable and has to put it back.
struct AtCase {
    const char* zone;
    const char* day;
    int hour;
    int minute;
    const char* expected;
};

// day is any instant of the wanted day. A skipped time moves to the first moment after the gap,
// not by the length of the gap: 02:30 in Berlin becomes 03:00, not 03:30. Lord Howe shifts by half
// an hour, so 02:10 becomes 02:30.
TEST(Calendar, ResolvesSkippedTimesForwardAndRepeatedOnesToTheFirst) {
    const AtCase cases[] = {
        {"Europe/Berlin", "2024-03-31 12:00 +02:00", 2, 30, "2024-03-31 03:00 +02:00"},
        {"Europe/Berlin", "2024-10-27 12:00 +01:00", 2, 30, "2024-10-27 02:30 +02:00"},
        {"America/New_York", "2024-11-03 12:00 -05:00", 1, 30, "2024-11-03 01:30 -04:00"},
        {"Australia/Lord_Howe", "2024-10-06 12:00 +11:00", 2, 10, "2024-10-06 02:30 +11:00"},
        {"Asia/Kolkata", "2024-06-01 00:00 +05:30", 23, 59, "2024-06-01 23:59 +05:30"},
    };
    for (const auto& c : cases) {
        const Calendar calendar(c.zone);
        EXPECT_EQ(calendar.at(wall(c.day), c.hour, c.minute), wall(c.expected)) << c.expected;
    }
}

TEST(Calendar, StartOfDayIsTheFirstMomentThatExists) {
    // Havana skips from midnight to one o'clock in spring.
    const Calendar havana("America/Havana");
    EXPECT_EQ(havana.startOfDay(wall("2024-03-10 15:00 -04:00")), wall("2024-03-10 01:00 -04:00"));
    // wallMinute gives nothing for a skipped minute, where at would move forward. Minute 60 is the
    // first that exists on this day.
    EXPECT_FALSE(havana.wallMinute(wall("2024-03-10 15:00 -04:00"), 0));
    EXPECT_EQ(havana.wallMinute(wall("2024-03-10 15:00 -04:00"), 60),
              wall("2024-03-10 01:00 -04:00"));

    // This day has 25 hours. Its start lies 89,999 seconds before 23:59:59, so taking off the
    // wall-clock time as seconds would land an hour late.
    const Calendar berlin("Europe/Berlin");
    EXPECT_EQ(berlin.startOfDay(wall("2024-10-27 23:59:59 +01:00")),
              wall("2024-10-27 00:00 +02:00"));
}

// A day is a step on the calendar, not 86400 seconds: the first step in Berlin takes 23 hours, and
// the two days in October take 49.
TEST(Calendar, AddsCalendarDaysKeepingTheWallTime) {
    const Calendar berlin("Europe/Berlin");
    EXPECT_EQ(berlin.addDays(wall("2024-03-30 12:00 +01:00"), 1), wall("2024-03-31 12:00 +02:00"));
    EXPECT_EQ(berlin.addDays(wall("2024-10-26 00:00 +02:00"), 2), wall("2024-10-28 00:00 +01:00"));
    // Samoa crossed the date line: 29 December 2011 was followed by the 31st.
    const Calendar apia("Pacific/Apia");
    // The missing December 30 is not counted, so one day leads to the 31st and two days to January
    // 1.
    EXPECT_EQ(apia.addDays(wall("2011-12-29 00:00 -10:00"), 1), wall("2011-12-31 00:00 +14:00"));
    EXPECT_EQ(apia.addDays(wall("2011-12-29 00:00 -10:00"), 2), wall("2012-01-01 00:00 +14:00"));
}

TEST(Calendar, TellsDaysApartOnTheWallClock) {
    const Calendar kolkata("Asia/Kolkata");
    EXPECT_TRUE(
        kolkata.sameDay(wall("2024-06-01 00:00 +05:30"), wall("2024-06-01 23:59:59 +05:30")));
    EXPECT_FALSE(
        kolkata.sameDay(wall("2024-06-01 23:59:59 +05:30"), wall("2024-06-02 00:00 +05:30")));
    // Two instants of one UTC day fall on two days in Kolkata.
    const Calendar utc("UTC");
    EXPECT_TRUE(utc.sameDay(wall("2024-06-02 01:00 +05:30"), wall("2024-06-01 17:00 +00:00")));
    EXPECT_FALSE(kolkata.sameDay(wall("2024-06-02 01:00 +05:30"), wall("2024-06-01 17:00 +00:00")));
}

// The whole-day shortcut must give exactly what resolving every minute gives, on the days around
// every clock change.
TEST(Calendar, WallMinutesMatchesMinuteByMinuteAroundClockChanges) {
    struct Range {
        const char* zone;
        const char* from;
        const char* to;
    };
    // Kolkata has no clock change in its range and is tested on one ordinary day. Apia's range
    // takes in the skipped December 30.
    const Range ranges[] = {
        {"Europe/Berlin", "2024-01-01 00:00 +00:00", "2025-01-01 00:00 +00:00"},
        {"America/New_York", "2024-01-01 00:00 +00:00", "2025-01-01 00:00 +00:00"},
        {"Australia/Lord_Howe", "2024-01-01 00:00 +00:00", "2025-01-01 00:00 +00:00"},
        {"America/Havana", "2024-01-01 00:00 +00:00", "2025-01-01 00:00 +00:00"},
        {"Pacific/Apia", "2011-09-01 00:00 +00:00", "2012-05-01 00:00 +00:00"},
        {"Asia/Kolkata", "2024-01-01 00:00 +00:00", "2024-01-03 00:00 +00:00"},
    };
    for (const auto& range : ranges) {
        const Calendar calendar(range.zone);
        const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(range.zone));
        // getNextTransition belongs to BasicTimeZone, not to the TimeZone that the factory
        // returns, hence the cast.
        const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone.get());
        ASSERT_NE(basic, nullptr);

        std::vector<Instant> days;
        icu::TimeZoneTransition transition;
        double base = toUnixSeconds(wall(range.from)) * 1000;
        // ICU counts in milliseconds, the calendar in seconds. false leaves out a transition at
        // base itself; with true the loop would find the same one forever.
        while (basic->getNextTransition(base, false, transition) &&
               transition.getTime() < toUnixSeconds(wall(range.to)) * 1000) {
            base = transition.getTime();
            const Instant at = fromUnixSeconds(base / 1000);
            for (int d = -1; d <= 1; ++d)
                days.push_back(at + d * 86400.0);
        }
        // Noon after the range's start adds a day even where no transition was found.
        days.push_back(wall(range.from) + 43200);
        for (const Instant day : days) {
            std::vector<Calendar::WallMinute> whole;
            calendar.wallMinutes(day, 0, 1439, whole);
            std::vector<Calendar::WallMinute> single;
            // Skipped minutes are left out and repeated ones appear once, so Berlin has 1380
            // entries on its day of 23 hours and 1440 on its day of 25.
            for (int m = 0; m < 1440; ++m) {
                if (const auto instant = calendar.wallMinute(day, m))
                    single.push_back({m, *instant});
            }
            // Ends the test on different sizes, as the loop below indexes both lists by the length
            // of one.
            ASSERT_EQ(whole.size(), single.size()) << range.zone << " " << day;
            for (std::size_t i = 0; i < whole.size(); ++i) {
                ASSERT_EQ(whole[i].minuteOfDay, single[i].minuteOfDay) << range.zone;
                ASSERT_EQ(whole[i].instant, single[i].instant) << range.zone;
            }
        }
    }
}

TEST(HostCalendar, FollowsTheSystemZoneWhenItChanges) {
    // The text is copied because a later setenv may invalidate the pointer from getenv. An unset
    // variable is kept apart from an empty one, so it can be unset again.
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> before =
        saved ? std::optional<std::string>(saved) : std::nullopt;

    // One object lives through both changes, so current has to notice the new zone by itself. The
    // checks are EXPECT and not ASSERT: a failure must not return before TZ is restored for the
    // tests that follow.
    HostCalendar host;
    ::setenv("TZ", "Asia/Kolkata", 1);
    EXPECT_EQ(host.current().zoneId(), "Asia/Kolkata");
    EXPECT_EQ(host.current().minuteOfDay(wall("2024-06-01 09:00 +05:30")), 540);
    ::setenv("TZ", "America/New_York", 1);
    EXPECT_EQ(host.current().zoneId(), "America/New_York");

    if (before)
        ::setenv("TZ", before->c_str(), 1);
    else
        ::unsetenv("TZ");
}

}  // namespace
}  // namespace orvane
