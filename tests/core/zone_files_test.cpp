// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/scheduler.h"
#include "core/zone_rule.h"
#include "platform/fake/seeded_random.h"
#include "tests/core/glibc_zone.h"
#include "tests/core/wall_time.h"

namespace orvane {
namespace {

using testing::daysFromCivil;
using testing::glibcMktime;
using testing::glibcOffsets;
using testing::GlibcRange;

constexpr std::int64_t day = 86'400;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

Instant at(std::int64_t unix) {
    return fromUnixSeconds(static_cast<double>(unix));
}

bool zoneFileExists(const std::string& tz) {
    return ZoneRule::parse(tz) || std::filesystem::exists("/usr/share/zoneinfo/" + tz);
}

// The local days on which the C library sees the offset change, with the day before and after.
std::set<std::int64_t> transitionDays(const std::string& tz, int fromYear, int toYear) {
    const std::int64_t from = daysFromCivil(fromYear, 1, 1) * day;
    const std::int64_t to = daysFromCivil(toYear + 1, 1, 1) * day;
    constexpr std::int64_t step = 900;
    const std::vector<std::int32_t> offsets = glibcOffsets(tz, {{from, to, step}});
    std::set<std::int64_t> days;
    for (std::size_t i = 1; i < offsets.size(); ++i) {
        if (offsets[i] == offsets[i - 1])
            continue;
        const std::int64_t t = from + static_cast<std::int64_t>(i) * step;
        for (const std::int32_t offset : {offsets[i - 1], offsets[i]}) {
            const std::int64_t local = floorDiv(t + offset, day);
            for (std::int64_t d = local - 1; d <= local + 1; ++d)
                days.insert(d);
        }
    }
    return days;
}

// Every minute of each local day as the C library shows it: the UTC minutes from well before
// the day's start to well after its end, and the first instant that shows each wall minute.
struct DayOnTheClock {
    std::int64_t localDay;
    std::vector<std::int64_t> instants;
    std::vector<std::int32_t> offsets;
    std::map<int, std::int64_t> firstInstantOfMinute;
};

constexpr std::int64_t margin = 16 * 3600;

std::vector<DayOnTheClock> readDays(const std::string& tz, const std::set<std::int64_t>& days) {
    std::vector<GlibcRange> ranges;
    for (const std::int64_t d : days)
        ranges.push_back({d * day - margin, (d + 1) * day + margin, 60});
    const std::vector<std::int32_t> offsets = glibcOffsets(tz, ranges);
    std::vector<DayOnTheClock> out;
    std::size_t next = 0;
    for (const GlibcRange& range : ranges) {
        DayOnTheClock shown;
        shown.localDay = (range.from + margin) / day;
        for (std::int64_t t = range.from; t < range.to; t += range.step, ++next) {
            shown.instants.push_back(t);
            shown.offsets.push_back(offsets[next]);
            const std::int64_t local = t + offsets[next];
            if (floorDiv(local, day) == shown.localDay)
                shown.firstInstantOfMinute.emplace(static_cast<int>((local % day + day) % day / 60),
                                                   t);
        }
        out.push_back(std::move(shown));
    }
    return out;
}

// The calendar must read every minute of those days as the C library does: the offset, the
// minute of day and the day of every instant, which wall minutes exist and the first instant of
// each, the next valid time of a skipped one, and the day's start.
void expectSameClock(const Calendar& calendar, const std::vector<DayOnTheClock>& days) {
    for (const DayOnTheClock& shown : days) {
        SCOPED_TRACE("local day " + std::to_string(shown.localDay));
        for (std::size_t i = 0; i < shown.instants.size(); ++i) {
            const Instant instant = at(shown.instants[i]);
            const std::int64_t local = shown.instants[i] + shown.offsets[i];
            ASSERT_EQ(calendar.utcOffset(instant), shown.offsets[i]) << shown.instants[i];
            ASSERT_EQ(calendar.minuteOfDay(instant), (local % day + day) % day / 60);
            ASSERT_EQ(calendar.dayNumber(instant), floorDiv(local, day));
        }
        ASSERT_FALSE(shown.firstInstantOfMinute.empty()) << "a day the clock skips";
        const Instant inDay = at(shown.firstInstantOfMinute.begin()->second);
        std::vector<Calendar::WallMinute> whole;
        calendar.wallMinutes(inDay, 0, 1439, whole);
        std::size_t w = 0;
        for (int m = 0; m < 1440; ++m) {
            const auto found = shown.firstInstantOfMinute.find(m);
            const auto expected = found == shown.firstInstantOfMinute.end()
                                      ? std::nullopt
                                      : std::optional<Instant>(at(found->second));
            ASSERT_EQ(calendar.wallMinute(inDay, m), expected) << "minute " << m;
            if (expected) {
                ASSERT_LT(w, whole.size());
                ASSERT_EQ(whole[w].minuteOfDay, m);
                ASSERT_EQ(whole[w].instant, *expected);
                ++w;
            }
            // A skipped minute goes on to the first instant the clock shows later than it.
            const std::int64_t wall = shown.localDay * day + m * 60;
            std::optional<std::int64_t> nextValid;
            for (std::size_t i = 0; i < shown.instants.size() && !nextValid; ++i) {
                if (shown.instants[i] + shown.offsets[i] >= wall)
                    nextValid = shown.instants[i];
            }
            ASSERT_TRUE(nextValid);
            ASSERT_EQ(calendar.at(inDay, m / 60, m % 60), at(*nextValid)) << "minute " << m;
        }
        ASSERT_EQ(w, whole.size());
        ASSERT_EQ(calendar.startOfDay(inDay), at(shown.firstInstantOfMinute.begin()->second));
    }
}

struct ZoneYears {
    const char* tz;
    int fromYear;
    int toYear;
};

class ZoneFilesTest : public ::testing::TestWithParam<ZoneYears> {};

TEST_P(ZoneFilesTest, ReadsEveryMinuteOfTheTransitionDaysAsTheCLibraryDoes) {
    const ZoneYears& zone = GetParam();
    if (!zoneFileExists(zone.tz))
        GTEST_SKIP() << zone.tz << " is not in this system's zone files";
    const auto days = transitionDays(zone.tz, zone.fromYear, zone.toYear);
    const Calendar calendar = Calendar::forTz(zone.tz);
    // A zone without a change in those years is read on a day of its own.
    expectSameClock(
        calendar,
        readDays(zone.tz,
                 days.empty() ? std::set<std::int64_t>{daysFromCivil(zone.fromYear, 6, 1)} : days));
}

std::string zoneYearsName(const ::testing::TestParamInfo<ZoneYears>& info) {
    return testing::zoneCaseName(info.param.tz) + "_" + std::to_string(info.param.fromYear);
}

// Zones whose rules changed after the copy ICU carries (2022e), over the years of the change.
INSTANTIATE_TEST_SUITE_P(
    ChangedRules, ZoneFilesTest,
    ::testing::Values(
        ZoneYears{"Asia/Almaty", 2023, 2025}, ZoneYears{"Asia/Qostanay", 2023, 2025},
        ZoneYears{"America/Nuuk", 2022, 2025}, ZoneYears{"America/Scoresbysund", 2023, 2025},
        ZoneYears{"America/Mexico_City", 2022, 2024}, ZoneYears{"America/Chihuahua", 2022, 2024},
        ZoneYears{"America/Ciudad_Juarez", 2022, 2025}, ZoneYears{"Africa/Cairo", 2022, 2025},
        ZoneYears{"America/Asuncion", 2023, 2025}, ZoneYears{"America/Coyhaique", 2024, 2026},
        ZoneYears{"Pacific/Fiji", 2022, 2024}, ZoneYears{"Asia/Gaza", 2023, 2025},
        ZoneYears{"Antarctica/Vostok", 2023, 2024}),
    zoneYearsName);

// A few zones of the table the arithmetic was judged on, over today's years.
INSTANTIATE_TEST_SUITE_P(TodaysTable, ZoneFilesTest,
                         ::testing::Values(ZoneYears{"Europe/Berlin", 2025, 2026},
                                           ZoneYears{"America/New_York", 2025, 2026},
                                           ZoneYears{"Australia/Lord_Howe", 2025, 2026},
                                           ZoneYears{"America/Santiago", 2025, 2026},
                                           ZoneYears{"Europe/Dublin", 2025, 2025},
                                           ZoneYears{"Africa/Casablanca", 2025, 2025},
                                           ZoneYears{"America/Havana", 2025, 2025},
                                           ZoneYears{"Asia/Kolkata", 2025, 2025}),
                         zoneYearsName);

// Past the changes a zone file lists (2037 in Debian's files) its closing rule holds, as it does
// for the C library.
INSTANTIATE_TEST_SUITE_P(AfterTheListedChanges, ZoneFilesTest,
                         ::testing::Values(ZoneYears{"Europe/Berlin", 2040, 2040},
                                           ZoneYears{"America/Santiago", 2041, 2041},
                                           ZoneYears{"America/Nuuk", 2045, 2045}),
                         zoneYearsName);

// TZ as a POSIX rule, in every form the C library reads: quoted names, no summer time, southern
// summers, transition times past midnight or negative, and Julian days.
INSTANTIATE_TEST_SUITE_P(
    PosixRules, ZoneFilesTest,
    ::testing::Values(ZoneYears{"CET-1CEST,M3.5.0,M10.5.0/3", 2024, 2025},
                      ZoneYears{"<+0530>-5:30", 2025, 2025}, ZoneYears{"JST-9", 2025, 2025},
                      ZoneYears{"EST5EDT,M3.2.0/2:00:00,M11.1.0/2:00:00", 2024, 2025},
                      ZoneYears{"<-04>4<-03>,M9.1.6/24,M4.1.6/24", 2024, 2025},
                      ZoneYears{"NZST-12NZDT,M9.5.0,M4.1.0/3", 2024, 2025},
                      ZoneYears{"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 2024, 2025},
                      ZoneYears{"IST-2IDT,M3.4.4/26,M10.5.0", 2024, 2025},
                      ZoneYears{"<+0330>-3:30<+0430>,J79/24,J263/24", 2024, 2025},
                      ZoneYears{"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", 2024, 2025},
                      ZoneYears{"LHST-10:30LHDT-11,M10.1.0,M4.1.0", 2024, 2025},
                      ZoneYears{"AAA3BBB,M3.2.0,M11.1.0", 2024, 2025}),
    zoneYearsName);

// A daily reminder at noon on a day in the changed period lands on the instant the C library's
// mktime gives that noon.
struct PlannedNoon {
    const char* tz;
    int year;
    int month;
    int dayOfMonth;
};

class PlannedNoonTest : public ::testing::TestWithParam<PlannedNoon> {};

TEST_P(PlannedNoonTest, LandsWhereTheCLibraryPutsNoon) {
    const PlannedNoon& c = GetParam();
    if (!zoneFileExists(c.tz))
        GTEST_SKIP() << c.tz << " is not in this system's zone files";
    const std::int64_t noon = glibcMktime(c.tz, c.year, c.month, c.dayOfMonth, 12, 0);
    const Calendar calendar = Calendar::forTz(c.tz);
    Goal goal;
    goal.title = "Noon";
    goal.fixed = true;
    goal.daily = true;
    goal.times = {720};
    platform::SeededRandom random;
    // Planned six hours before noon, on the same day whatever the offset.
    const auto planned = Scheduler::plan(goal, std::vector<Goal>{}, at(noon - 6 * 3600), false,
                                         true, calendar, random);
    ASSERT_TRUE(planned) << describe(*planned.error);
    ASSERT_EQ(planned.instants.size(), 1u);
    EXPECT_EQ(planned.instants[0], at(noon));
    EXPECT_EQ(calendar.minuteOfDay(planned.instants[0]), 720);
}

INSTANTIATE_TEST_SUITE_P(
    ChangedRules, PlannedNoonTest,
    ::testing::Values(
        PlannedNoon{"Asia/Almaty", 2024, 6, 1}, PlannedNoon{"Asia/Qostanay", 2024, 6, 1},
        PlannedNoon{"America/Nuuk", 2024, 7, 1}, PlannedNoon{"America/Nuuk", 2024, 1, 15},
        PlannedNoon{"America/Scoresbysund", 2024, 7, 1},
        PlannedNoon{"America/Mexico_City", 2023, 7, 1},
        PlannedNoon{"America/Chihuahua", 2023, 7, 1},
        PlannedNoon{"America/Ciudad_Juarez", 2024, 1, 15}, PlannedNoon{"Africa/Cairo", 2023, 7, 1},
        PlannedNoon{"America/Asuncion", 2025, 7, 1}, PlannedNoon{"America/Coyhaique", 2025, 7, 1},
        PlannedNoon{"Pacific/Fiji", 2023, 1, 15}, PlannedNoon{"Antarctica/Vostok", 2024, 6, 1},
        PlannedNoon{"CET-1CEST,M3.5.0,M10.5.0/3", 2025, 7, 1},
        PlannedNoon{"<+0530>-5:30", 2025, 7, 1}),
    [](const ::testing::TestParamInfo<PlannedNoon>& info) {
        return testing::zoneCaseName(info.param.tz) + "_" + std::to_string(info.param.year) + "_" +
               std::to_string(info.param.month);
    });

// TZ read the way the C library reads it.
class TzSettingTest : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string file(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(folder_);
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() /
        ("orvane-zones-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
};

TEST_F(TzSettingTest, NamesPathsAndRulesGiveTheirZones) {
    const Instant summer = testing::wall("2025-07-01 12:00 +00:00");
    struct Case {
        std::string tz;
        const char* id;
        std::int32_t offset;
    };
    const Case cases[] = {
        {"Asia/Almaty", "Asia/Almaty", 5 * 3600},
        {":Asia/Almaty", "Asia/Almaty", 5 * 3600},
        {"/usr/share/zoneinfo/Asia/Almaty", "Asia/Almaty", 5 * 3600},
        {"/usr/share/zoneinfo/../zoneinfo/Europe/Berlin", "Europe/Berlin", 2 * 3600},
        {"posix/Europe/Berlin", "Europe/Berlin", 2 * 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "CET-1CEST,M3.5.0,M10.5.0/3", 2 * 3600},
        {"<+0530>-5:30", "<+0530>-5:30", 5 * 3600 + 1800},
        {"", "UTC", 0},
        {"Not/A_Zone", "UTC", 0},
        {"../../../etc/passwd", "UTC", 0},
        {"/etc/passwd", "UTC", 0},
        {"/nowhere/at/all", "UTC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        const Calendar calendar = Calendar::forTz(c.tz);
        EXPECT_EQ(calendar.zoneId(), c.id);
        EXPECT_EQ(calendar.utcOffset(summer), c.offset);
    }
}

// A zone file outside the zone directory, such as a copy at /etc/localtime, is read by its closing
// rule; a damaged one gives UTC.
TEST_F(TzSettingTest, AZoneFileElsewhereIsReadByItsClosingRule) {
    const std::string berlin = bytesOf("/usr/share/zoneinfo/Europe/Berlin");
    ASSERT_GT(berlin.size(), 100u);
    const Calendar copy = Calendar::forTz(file("localtime", berlin));
    EXPECT_EQ(copy.utcOffset(testing::wall("2025-07-01 12:00 +00:00")), 7200);
    EXPECT_EQ(copy.utcOffset(testing::wall("2025-12-01 12:00 +00:00")), 3600);
    EXPECT_EQ(copy.at(testing::wall("2025-03-30 12:00 +02:00"), 2, 30),
              testing::wall("2025-03-30 03:00 +02:00"));

    for (const std::string& damaged :
         {berlin.substr(0, berlin.size() / 2), berlin.substr(0, 44), std::string("TZif2"),
          berlin.substr(0, berlin.size() - 1), berlin.substr(0, berlin.size() - 30) + "\nXX\n",
          std::string()}) {
        const Calendar calendar = Calendar::forTz(file("damaged", damaged));
        EXPECT_EQ(calendar.utcOffset(testing::wall("2025-07-01 12:00 +00:00")), 0);
    }
}

TEST(ZoneRule, RefusesWhatIsNotARule) {
    for (const char* text :
         {"", "C", "CET", "CE-1", "CET-1CEST,", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
          "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J100",
          "CET-1CEST,M3.5.0,M10.5.0/168", "CET-25", "<+05-5", "<+5>-5", "CET-1:60",
          "CET-1CEST,M3.5.0,M10.5.0 ", "CET-1CEST,366,100", "CET-99999999999999999999"}) {
        EXPECT_FALSE(ZoneRule::parse(text)) << text;
    }
}

// Summer time all year, as RFC 8536 writes it: from the first moment of each year to the first of
// the next. (The C library evaluates such a rule within each UTC year and so shows standard time
// in the first hours of a year's UTC day; no zone file uses the form.)
TEST(ZoneRule, SummerTimeAllYearHoldsAcrossTheNewYear) {
    const auto rule = ZoneRule::parse("EST5EDT,0/0,J365/25");
    ASSERT_TRUE(rule);
    for (const char* when :
         {"2024-01-01 00:00 +00:00", "2024-01-01 04:59 +00:00", "2024-01-01 05:00 +00:00",
          "2024-07-01 12:00 +00:00", "2024-12-31 23:59 +00:00", "2025-01-01 02:00 +00:00"}) {
        const auto unix = static_cast<std::int64_t>(toUnixSeconds(testing::wall(when)));
        EXPECT_EQ(rule->period(unix).offset, -4 * 3600) << when;
    }
}

// A summer time without dates follows the United States' dates at 02:00 on the wall clock, the
// C library's own default. (Where a "posixrules" file exists the C library shifts that file's
// changes instead, to other hours: Debian's moves 2025's spring change of "CET-1CEST" to 13:00
// UTC.)
TEST(ZoneRule, SummerTimeWithoutDatesTakesTheUnitedStatesDates) {
    const Calendar calendar("CET-1CEST");
    EXPECT_EQ(calendar.at(testing::wall("2025-03-09 12:00 +02:00"), 2, 30),
              testing::wall("2025-03-09 03:00 +02:00"));
    EXPECT_EQ(calendar.at(testing::wall("2025-11-02 12:00 +01:00"), 1, 30),
              testing::wall("2025-11-02 01:30 +02:00"));
    EXPECT_EQ(calendar.utcOffset(testing::wall("2025-07-01 12:00 +00:00")), 7200);
    EXPECT_EQ(calendar.utcOffset(testing::wall("2025-12-01 12:00 +00:00")), 3600);
}

TEST(CivilDays, RoundTripAcrossEras) {
    for (const std::int64_t days :
         {std::int64_t{-1'000'000'000}, std::int64_t{-719'469}, std::int64_t{-1}, std::int64_t{0},
          std::int64_t{11'016}, std::int64_t{20'000}, std::int64_t{1'000'000'000}}) {
        const CivilDate date = civilFromDays(days);
        EXPECT_EQ(daysFromCivil(date.year, date.month, date.day), days);
    }
    EXPECT_EQ(daysFromCivil(2000, 3, 1), 11'017);
    const CivilDate leap = civilFromDays(daysFromCivil(2024, 2, 29));
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
}

}  // namespace
}  // namespace orvane
