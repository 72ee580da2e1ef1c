// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the planner on each of its tabs, for people to look at.

#include "tests/ui_style/pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include "core/coin_economy.h"
#include "tests/ui_planner/planner_fixture.h"
#include "ui/planner/planner_controls.h"

namespace orvane {
namespace {

using orvane::testing::fixedGoal;
using orvane::testing::randomGoal;
using orvane::testing::wall;
using testing_support::PlannerTest;
using testing_support::render;
using testing_support::writePicture;

// Makes the reminder the scheduler would record for this goal at one given time. With awarded left
// out, a claimed entry has no known amount, and the list shows that as "+5.00 coins"; an amount of
// 0 shows as "Checked off".
Occurrence entry(const Goal& goal, const std::string& due, bool claimed,
                 std::optional<std::int64_t> awarded = std::nullopt) {
    Goal one = goal;
    one.due = {wall(due)};
    Occurrence occurrence = Scheduler::record(one).front();
    occurrence.notified = true;
    occurrence.claimed = claimed;
    occurrence.awardedCents = awarded;
    return occurrence;
}

class PicturesTest : public PlannerTest {
  protected:
    // A day of use: goals of both kinds, reminders past and coming, some checked off.
    OrvaneState aDay() const {
        OrvaneState state;
        state.cents = 4'250;
        state.owned.insert("fox");
        state.equipped = "fox";
        const Goal water =
            randomGoal("Drink a glass of water", 540, 1260, 3, true,
                       {wall("2026-05-04 09:47 +02:00"), wall("2026-05-04 14:12 +02:00"),
                        wall("2026-05-04 19:31 +02:00")});
        // At close to a hundred characters, this title shows how cards and rows cope with text
        // longer than they can fit on one line.
        const Goal walk = randomGoal(
            "Take a short walk around the block and look at something far "
            "away for a minute, to rest your eyes",
            780, 1020, 1, false, {wall("2026-05-04 15:40 +02:00")});
        const Goal pills =
            fixedGoal("Vitamin D", {480, 1200}, true, {wall("2026-05-04 20:00 +02:00")});
        const Goal call =
            fixedGoal("Call Grandma \U0001F475", {1110}, false, {wall("2026-05-04 18:30 +02:00")});
        state.goals = {water, walk, pills, call};
        // Together the entries bring out the different row labels at noon on 4 May: claimed with
        // an amount, without one and with 0, unclaimed and already due (9:47), and still to come
        // (from 14:12 on). They are not in date order, so the pictures also show the list's own
        // sorting; the last one added is the oldest.
        state.history.push_back(entry(pills, "2026-05-03 20:00 +02:00", true, 500));
        state.history.push_back(entry(pills, "2026-05-04 08:00 +02:00", true, 500));
        state.history.push_back(entry(water, "2026-05-03 16:05 +02:00", true));
        state.history.push_back(entry(water, "2026-05-04 09:47 +02:00", false));
        state.history.push_back(entry(water, "2026-05-04 14:12 +02:00", false));
        state.history.push_back(entry(walk, "2026-05-04 15:40 +02:00", false));
        state.history.push_back(entry(call, "2026-05-04 18:30 +02:00", false));
        state.history.push_back(entry(water, "2026-05-04 19:31 +02:00", false));
        state.history.push_back(entry(pills, "2026-05-04 20:00 +02:00", false));
        state.history.push_back(entry(water, "2026-05-02 11:20 +02:00", true, 0));
        return state;
    }

    void picture(const char* name) {
        // Pending layout and update events have to run first, or the picture could show the screen
        // as it was before the last change.
        QApplication::processEvents();
        EXPECT_TRUE(writePicture(render(screen()), QString::fromLatin1(name)));
    }
};

TEST_F(PicturesTest, EachTab) {
    clock.wallClock = wall("2026-05-04 12:00 +02:00");
    open(aDay());
    retype(*editor().titleField(), QStringLiteral("Stretch for five minutes"));
    picture("planner-roll-the-dice");

    showTab("Clock Goblin");
    editor().dailySwitch()->setChecked(true);
    picture("planner-clock-goblin");

    showTab("Check-offs +5");
    picture("planner-check-offs");

    showTab("History");
    picture("planner-history");
}

TEST_F(PicturesTest, AnErrorAndAnEmptyList) {
    open();
    showTab("Clock Goblin");
    // 9:30 is a time of day and 25:00 is not, so one bad entry stands beside a good one. The title
    // is filled in next, which leaves the time as the only thing wrong when the goal is added.
    retype(*editor().exactField(), QStringLiteral("9:30, 25:00"));
    retype(*editor().titleField(), QStringLiteral("Stand up"));
    clickAdd();
    picture("planner-clock-goblin-error");

    showTab("History");
    picture("planner-history-empty");
}

TEST_F(PicturesTest, ALongHistoryScrolledHalfway) {
    OrvaneState day = aDay();
    // This copy has to be taken before the list is cleared, since the loop below draws its entries
    // from it. With ten entries, i = 10 starts over at the first.
    const SharedList<Occurrence> recent = day.history;
    day.history.clear();
    for (int i = 0; i < 2'000; ++i) {
        Occurrence old = recent[static_cast<std::size_t>(i) % recent.size()];
        // One reminder an hour: the last, i = 1999, is 83 days and 7 hours after the first, at
        // 16:00 on 25 March.
        old.due = wall("2026-01-01 09:00 +01:00") + i * 3'600.0;
        // Each of the ten source entries is used 200 times, so without the number 200 reminders
        // would share one id.
        old.id += "-" + std::to_string(i);
        old.claimed = true;
        old.awardedCents = i % 7 == 0 ? 0 : 500;
        day.history.push_back(old);
    }
    open(day);
    showTab("History");
    list().scrollToRow(1'000);
    // Moves the view 40 pixels up from where scrollToRow left it, so the picture does not depend
    // on a row lining up with the edge.
    list().verticalScrollBar()->setValue(list().verticalScrollBar()->value() - 40);
    picture("planner-history-scrolled");
}

TEST_F(PicturesTest, TheSmallestWindow) {
    open(aDay());
    screen().resize(560, 390);
    picture("planner-smallest");
    // Fails if the content comes to need more than 560 pixels in width, which a picture alone
    // would show only to someone looking closely.
    EXPECT_LE(screen().minimumSizeHint().width(), 560);
    showTab("History");
    picture("planner-smallest-history");
}

TEST_F(PicturesTest, AFullWallet) {
    OrvaneState day = aDay();
    // With no room left in the wallet, a reminder that is due can still be checked off, but its
    // button names no amount.
    day.cents = CoinEconomy::maxCents;
    open(day);
    showTab("Check-offs +5");
    picture("planner-check-offs-full-wallet");
}

}  // namespace
}  // namespace orvane
