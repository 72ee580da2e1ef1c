// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLocale>
#include <filesystem>
#include <string>

#include "core/calendar.h"
#include "core/zone_rule.h"
#include "tests/core/glibc_zone.h"
#include "tests/ui_bar/bar_fixture.h"
#include "ui/alert/reminder_card.h"
#include "ui/bar/bar_clock.h"
#include "ui/planner/planner_dates.h"

namespace orvane {
namespace {

// TZ for one test; the tests' own zone, UTC, comes back afterwards.
class ZoneClockTest : public testing_support::BarTest {
  protected:
    void TearDown() override {
        BarTest::TearDown();
        qputenv("TZ", "UTC");
    }

    static void setZone(const char* tz) { qputenv("TZ", tz); }

    // A daily reminder at noon, planned at six in the morning of the day, and a tick at noon.
    Instant planNoonAndTickThen(const std::string& tz, int year, int month, int day) {
        const std::int64_t noon = testing::glibcMktime(tz, year, month, day, 12, 0);
        clock.wallClock = fromUnixSeconds(static_cast<double>(noon - 6 * 3600));
        start();
        Goal goal;
        goal.title = "Noon";
        goal.fixed = true;
        goal.daily = true;
        goal.times = {720};
        store().addGoal(goal);
        EXPECT_EQ(store().error().get(), "");
        EXPECT_EQ(state().goals.size(), 1u);
        if (state().goals.empty() || state().goals[0].due.empty())
            return 0;
        const Instant due = state().goals[0].due[0];
        clock.wallClock = due;
        store().tick();
        return due;
    }
};

struct Noon {
    const char* tz;
    int year;
    int month;
    int day;
};

class NoonOnTheBar : public ZoneClockTest, public ::testing::WithParamInterface<Noon> {};

// The planner, the bar's clock, the planner's dates and the alert read the reminder at the same
// minute, the one the C library shows for it.
TEST_P(NoonOnTheBar, ThePlannedMinuteIsTheMinuteTheClockShows) {
    const Noon& c = GetParam();
    const std::string file = c.tz[0] == '/' ? c.tz : std::string("/usr/share/zoneinfo/") + c.tz;
    if (!ZoneRule::parse(c.tz) && !std::filesystem::exists(file))
        GTEST_SKIP() << c.tz << " is not in this system's zone files";
    setZone(c.tz);
    const Instant due = planNoonAndTickThen(c.tz, c.year, c.month, c.day);
    ASSERT_EQ(due, fromUnixSeconds(static_cast<double>(
                       testing::glibcMktime(c.tz, c.year, c.month, c.day, 12, 0))));
    const Calendar& calendar = store().calendar();
    EXPECT_EQ(calendar.minuteOfDay(due), 720);

    showBar();
    EXPECT_EQ(bar().clock()->timeText(), QStringLiteral("12:00 PM"));
    EXPECT_EQ(ReminderCard::timeText(due, calendar), QStringLiteral("12:00 PM"));
    EXPECT_TRUE(planner::dateAndTime(due, calendar, QLocale(QStringLiteral("en_US")))
                    .endsWith(QStringLiteral(", 12:00 PM")));
}

INSTANTIATE_TEST_SUITE_P(
    ChangedRules, NoonOnTheBar,
    ::testing::Values(
        Noon{"Asia/Almaty", 2024, 6, 1}, Noon{"America/Nuuk", 2024, 7, 1},
        Noon{"America/Mexico_City", 2023, 7, 1}, Noon{"Africa/Cairo", 2023, 7, 1},
        Noon{"America/Asuncion", 2025, 7, 1}, Noon{"America/Ciudad_Juarez", 2024, 1, 15},
        Noon{"America/Coyhaique", 2025, 7, 1}, Noon{"Pacific/Fiji", 2023, 1, 15},
        Noon{"Europe/Berlin", 2025, 7, 1}, Noon{"/usr/share/zoneinfo/Asia/Almaty", 2024, 6, 1},
        Noon{"CET-1CEST,M3.5.0,M10.5.0/3", 2025, 7, 1}, Noon{"<+0530>-5:30", 2025, 7, 1},
        Noon{"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 2025, 7, 1}),
    [](const ::testing::TestParamInfo<Noon>& info) {
        return testing::zoneCaseName(info.param.tz);
    });

// A change of the system's zone while the program runs moves the clock and the alert's times at
// the next tick, together with the planner's calendar.
TEST_F(ZoneClockTest, AChangeOfZoneIsFollowedAtTheNextTick) {
    setZone("Europe/Berlin");
    clock.wallClock = testing::wall("2025-07-01 12:00 +02:00");
    start();
    showBar();
    EXPECT_EQ(bar().clock()->timeText(), QStringLiteral("12:00 PM"));

    setZone("Asia/Almaty");
    EXPECT_EQ(bar().clock()->timeText(), QStringLiteral("12:00 PM")) << "not before the tick";
    clock.advance(5);
    store().tick();
    settle();
    EXPECT_EQ(store().calendar().zoneId(), "Asia/Almaty");
    EXPECT_EQ(bar().clock()->timeText(), QStringLiteral("3:00 PM"));
    EXPECT_EQ(ReminderCard::timeText(clock.wallClock, store().calendar()),
              QStringLiteral("3:00 PM"));
}

}  // namespace
}  // namespace orvane
