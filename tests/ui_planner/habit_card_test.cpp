// SPDX-License-Identifier: GPL-3.0-or-later
// The History tab's card of the last 30 days: what it shows and says, when it computes, and
// pictures of it for people to look at.

#include "ui/planner/habit_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "features/habits.h"
#include "tests/ui_planner/planner_fixture.h"
#include "tests/ui_style/pictures.h"
#include "ui/style/colors.h"

namespace orvane {
namespace {

using orvane::testing::wall;
using testing_support::pixel;
using testing_support::PlannerTest;
using testing_support::render;
using testing_support::writePicture;

constexpr double day = 86'400;

Occurrence reminder(const std::string& title, Instant due, bool claimed,
                    std::optional<std::int64_t> awarded = 500) {
    static int made = 0;
    Occurrence occurrence;
    occurrence.goalID = Uuid::random();
    occurrence.title = title;
    occurrence.due = due;
    occurrence.id = occurrence.goalID.text() + "-" + std::to_string(++made);
    occurrence.notified = true;
    occurrence.claimed = claimed;
    occurrence.awardedCents = claimed ? awarded : std::nullopt;
    return occurrence;
}

class HabitCardTest : public PlannerTest {
  protected:
    HabitCard& card() { return *screen().habitCard(); }

    // A month of three goals with a few misses, the last one four days ago, and two days off;
    // today's reminders so far are checked off and one is still to come.
    OrvaneState busyMonth() const {
        OrvaneState state;
        state.cents = 12'850;
        const Instant today = wall("2026-05-04 00:00 +02:00");
        const char* titles[] = {"Drink a glass of water", "Stretch your back", "Read ten pages"};
        for (int back = 34; back >= 0; --back) {
            if (back == 9 || back == 16)
                continue;
            const int count = 2 + (back * 7) % 5;
            for (int i = 0; i < count; ++i) {
                const Instant due = today - back * day + (8 + i * 3) * 3'600.0;
                const bool missed = (back == 4 && i == 1) || (back == 12 && i > 0) ||
                                    (back == 19 && i == 0) || back == 25;
                state.history.push_back(
                    reminder(titles[i % 3], due, !missed && due < today + day, i == 3 ? 0 : 500));
            }
        }
        state.history.push_back(reminder("Call Grandma", today + 19 * 3'600.0, false));
        return state;
    }

    // Every reminder of the last 80 days checked off, one a day and a few days with none.
    OrvaneState longStreak() const {
        OrvaneState state;
        const Instant today = wall("2026-05-04 00:00 +02:00");
        for (int back = 79; back >= 0; --back) {
            if (back % 9 == 4)
                continue;
            state.history.push_back(
                reminder("Vitamin D", today - back * day + 8 * 3'600.0, true, 500));
        }
        return state;
    }

    void picture(const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(writePicture(render(screen()), QString::fromLatin1(name)));
    }
};

TEST_F(HabitCardTest, LeadsTheHistoryTabOnly) {
    open(busyMonth());
    EXPECT_FALSE(card().isVisible());
    showTab("History");
    EXPECT_TRUE(card().isVisible());
    EXPECT_LT(card().geometry().bottom(), list().geometry().top());
    EXPECT_EQ(list().heading(), "Reminder history");
    showTab("Check-offs +5");
    EXPECT_FALSE(card().isVisible());
}

TEST_F(HabitCardTest, SaysTheStreakAndTheWeekAndNamesItselfSo) {
    open(busyMonth());
    showTab("History");
    const habits::Chart& chart = card().chart();
    ASSERT_EQ(chart.days.size(), static_cast<std::size_t>(habits::chartDays));
    // The miss four days ago ends the streak; today's reminders so far are all checked off.
    EXPECT_EQ(chart.streak, 4);
    EXPECT_EQ(card().streakText(), "Streak: 4 days");
    // The week starts on Sunday in the United States: yesterday and today.
    EXPECT_EQ(card().weekText(), "This week: 25.00 coins from check-offs");
    EXPECT_EQ(card().accessibleName(), card().streakText());
    EXPECT_EQ(card().accessibleDescription(), card().weekText());
    EXPECT_EQ(card().focusPolicy(), Qt::NoFocus);
}

TEST_F(HabitCardTest, HoveringABarShowsItsDateAndCounts) {
    open(busyMonth());
    showTab("History");
    DayBars& bars = *card().bars();
    const int today = habits::chartDays - 1;
    EXPECT_EQ(bars.dayAt(bars.slot(today).center()), today);
    EXPECT_GE(bars.slot(today).right(), bars.width() - 1) << "today at the right";
    EXPECT_EQ(bars.dayAt(bars.slot(0).center()), 0);
    EXPECT_EQ(bars.describe(today), "May 4, 2026\n2 of 2 checked off");
    EXPECT_EQ(bars.describe(today - 4), "Apr 30, 2026\n4 of 5 checked off");
    EXPECT_EQ(bars.describe(today - 25), "Apr 9, 2026\n0 of 2 checked off");
    EXPECT_EQ(bars.describe(today - 9), "Apr 25, 2026\nNo reminders");

    QHelpEvent hover(QEvent::ToolTip, bars.slot(today - 4).center().toPoint(),
                     bars.mapToGlobal(bars.slot(today - 4).center().toPoint()));
    QApplication::sendEvent(&bars, &hover);
    EXPECT_EQ(QToolTip::text(), "Apr 30, 2026\n4 of 5 checked off");
    QToolTip::hideText();
}

TEST_F(HabitCardTest, DrawsCheckedOffInTheAccentAndTheRestMuted) {
    OrvaneState saved;
    const Instant yesterday = wall("2026-05-03 09:00 +02:00");
    saved.history.push_back(reminder("a", yesterday, true));
    saved.history.push_back(reminder("b", yesterday + 3'600, false));
    open(saved);
    showTab("History");
    DayBars& bars = *card().bars();
    const QImage image = render(bars);
    const QRectF slot = bars.slot(habits::chartDays - 2);
    // The one day with reminders is the tallest: checked off at the bottom, the rest above.
    const QColor checked = pixel(image, {slot.center().x(), slot.bottom() - slot.height() / 4});
    const QColor rest = pixel(image, {slot.center().x(), slot.top() + slot.height() / 4});
    EXPECT_EQ(checked.rgb(), violet().rgb());
    EXPECT_NE(rest.rgb(), violet().rgb());
    EXPECT_GT(rest.alpha(), 0);

    OrvaneState red = state();
    red.panelAccent = ThemeRGB{1, 0, 0};
    ASSERT_TRUE(store().save(red));
    EXPECT_EQ(pixel(render(bars), {slot.center().x(), slot.bottom() - slot.height() / 4}).rgb(),
              QColor(Qt::red).rgb());
}

TEST_F(HabitCardTest, ComputesWhenTheHistoryOrTheDayChangesOnly) {
    clock.wallClock = wall("2026-05-04 23:50 +02:00");
    OrvaneState saved;
    saved.history.push_back(reminder("a", wall("2026-05-04 09:00 +02:00"), true));
    open(saved);
    showTab("History");
    const int computed = card().computations();
    EXPECT_EQ(card().chart().days.back().due, 1);

    tickAfter(5);  // active time and the clock change; the history and the day do not
    tickAfter(5, 600);
    OrvaneState paid = state();
    paid.cents += 100;
    ASSERT_TRUE(store().save(paid));
    EXPECT_EQ(card().computations(), computed);

    tickAt("2026-05-05 00:00:05 +02:00");
    EXPECT_EQ(card().computations(), computed + 1) << "a new day";
    EXPECT_EQ(card().chart().days.back().due, 0);
    EXPECT_EQ(card().chart().days[habits::chartDays - 2].due, 1);
    tickAfter(5);
    EXPECT_EQ(card().computations(), computed + 1);

    OrvaneState more = state();
    more.history.push_back(reminder("b", wall("2026-05-05 00:00 +02:00"), true));
    ASSERT_TRUE(store().save(more));
    EXPECT_EQ(card().computations(), computed + 2);
    EXPECT_EQ(card().streakText(), "Streak: 2 days");

    // Out of view the card waits, and catches up once when shown again.
    showTab("Roll the Dice");
    OrvaneState again = state();
    again.history.push_back(reminder("c", wall("2026-05-06 00:00:01 +02:00"), true));
    ASSERT_TRUE(store().save(again));
    tickAt("2026-05-06 00:00:05 +02:00");
    EXPECT_EQ(card().computations(), computed + 2);
    showTab("History");
    EXPECT_EQ(card().computations(), computed + 3);
    EXPECT_EQ(card().streakText(), "Streak: 3 days");
}

// The user's zone as the host reports it, moved from Berlin to Tokyo while the program runs.
class TravellingCalendars : public Calendars {
  public:
    const Calendar& current() override { return east ? tokyo : berlin; }

    Calendar berlin{"Europe/Berlin"};
    Calendar tokyo{"Asia/Tokyo"};
    bool east = false;
};

TEST_F(HabitCardTest, ComputesAgainWhenTheZoneChanges) {
    OrvaneState saved;
    saved.history.push_back(reminder("a", wall("2026-05-04 09:00 +02:00"), true));
    start(saved);
    TravellingCalendars zones;
    HabitCard card(store(), zones);
    card.resize(800, 140);
    card.show();
    QApplication::processEvents();
    const int computed = card.computations();
    EXPECT_EQ(card.chart().days.back().start, wall("2026-05-04 00:00 +02:00"));

    // Noon in Berlin is evening of the same date in Tokyo: the day's number stays, its hours move.
    zones.east = true;
    tickAfter(5);
    EXPECT_EQ(card.computations(), computed + 1);
    EXPECT_EQ(card.chart().days.back().start, wall("2026-05-04 00:00 +09:00"));
    tickAfter(5);
    EXPECT_EQ(card.computations(), computed + 1);
}

TEST_F(HabitCardTest, Pictures) {
    open();
    showTab("History");
    picture("planner-history-chart-empty");
    EXPECT_EQ(card().streakText(), "Streak: 0 days");
    EXPECT_EQ(card().weekText(), "This week: 0.00 coins from check-offs");
}

TEST_F(HabitCardTest, PicturesOfABusyMonth) {
    open(busyMonth());
    showTab("History");
    picture("planner-history-chart-busy");
    screen().resize(560, 390);
    picture("planner-history-chart-smallest");
}

TEST_F(HabitCardTest, PicturesOfALongStreak) {
    open(longStreak());
    showTab("History");
    EXPECT_EQ(card().chart().streak, 71);
    picture("planner-history-chart-streak");
}

}  // namespace
}  // namespace orvane
