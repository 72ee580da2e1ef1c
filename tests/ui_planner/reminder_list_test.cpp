// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>

#include "core/coin_economy.h"
#include "tests/ui_planner/planner_fixture.h"
#include "ui/planner/planner_rows.h"
#include "ui/style/push_button.h"
#include "ui/style/symbol_label.h"

namespace orvane {
namespace {

using orvane::testing::wall;
using testing_support::PlannerTest;

// Builds a reminder by hand, with no goal or scheduler behind it. The goal's id is new on each
// call, so two reminders due at the same second still get different ids.
Occurrence entry(const std::string& title, const std::string& due, bool claimed = false,
                 std::optional<std::int64_t> awarded = std::nullopt) {
    Occurrence occurrence;
    occurrence.goalID = Uuid::random();
    occurrence.title = title;
    occurrence.due = wall(due);
    occurrence.id = occurrence.goalID.text() + "-" +
                    std::to_string(static_cast<std::int64_t>(toUnixSeconds(occurrence.due)));
    occurrence.notified = true;
    occurrence.claimed = claimed;
    occurrence.awardedCents = awarded;
    return occurrence;
}

// Reads the list's rows rather than its cards, so rows scrolled out of view are included.
std::vector<std::string> titles(ReminderList& list) {
    std::vector<std::string> shown;
    for (std::size_t row = 0; row < list.rowCount(); ++row)
        shown.push_back(list.occurrence(row).title);
    return shown;
}

// The card in view that shows this row.
ReminderRow* cardOf(ReminderList& list, std::size_t row) {
    for (ReminderRow* card : list.visibleCards()) {
        if (list.rowOf(card) == row)
            return card;
    }
    // Reached when the row is scrolled out of view. A test that needs a row further down calls
    // scrollToRow first.
    return nullptr;
}

class ReminderListTest : public PlannerTest {
  protected:
    // Out of order on purpose: yesterday's, tomorrow's and two due at the same minute.
    OrvaneState mixed() const {
        OrvaneState state;
        state.history.push_back(entry("Tomorrow", "2026-05-05 09:00 +02:00"));
        state.history.push_back(entry("Claimed", "2026-05-04 08:00 +02:00", true, 500));
        state.history.push_back(entry("Yesterday", "2026-05-03 21:00 +02:00"));
        state.history.push_back(entry("Same minute, first", "2026-05-04 10:00 +02:00"));
        state.history.push_back(entry("Same minute, second", "2026-05-04 10:00 +02:00"));
        return state;
    }
};

TEST_F(ReminderListTest, CheckOffsListEveryUnclaimedReminderEarliestFirst) {
    open(mixed());
    showTab("Check-offs +5");
    EXPECT_EQ(list().heading(), "Today's check-offs");
    // Check-offs leaves out what is claimed, not what is still to come, so tomorrow's reminder is
    // listed. The two due at the same minute keep the order they were saved in; their ids are
    // random, so sorting ties by id would pass only by chance.
    EXPECT_EQ(titles(list()), (std::vector<std::string>{"Yesterday", "Same minute, first",
                                                        "Same minute, second", "Tomorrow"}));
    showTab("History");
    EXPECT_EQ(list().heading(), "Reminder history");
    EXPECT_EQ(titles(list()),
              (std::vector<std::string>{"Yesterday", "Claimed", "Same minute, first",
                                        "Same minute, second", "Tomorrow"}));
}

TEST_F(ReminderListTest, AnEmptyListSaysSo) {
    open();
    showTab("History");
    EXPECT_EQ(list().rowCount(), 0u);
    EXPECT_TRUE(list().showsEmptyText());
    EXPECT_TRUE(list().visibleCards().empty());

    OrvaneState claimedOnly;
    claimedOnly.history.push_back(entry("Done", "2026-05-04 08:00 +02:00", true, 500));
    // Saved while the History tab is open, so the list has to follow the store without a change of
    // tab.
    ASSERT_TRUE(store().save(claimedOnly));
    EXPECT_FALSE(list().showsEmptyText());
    // Whether the list is empty depends on the tab: one claimed reminder fills a row of the
    // history and leaves nothing to check off.
    showTab("Check-offs +5");
    EXPECT_TRUE(list().showsEmptyText()) << "nothing left to check off";
}

// One row of the label table: a reminder and the cents in the wallet go in, the label comes out.
// The time is not part of it, since the test sets noon on 4 May for every case.
struct LabelCase {
    const char* name;
    Occurrence occurrence;
    std::int64_t cents;
    planner::RowLabel label;
};

// GoogleTest uses this to name the case in a failure; without it, it would print the struct's raw
// bytes.
void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << c.name;
}

// rowLabel works from its arguments alone, so these cases need no screen and no store.
class RowLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(RowLabelTest, SaysWhatACheckOffWouldPay) {
    const LabelCase& c = GetParam();
    const Instant now = wall("2026-05-04 12:00 +02:00");
    // Whether the wallet is full is passed in beside the cents, so the test works it out from the
    // same number and the two cannot disagree.
    EXPECT_EQ(planner::rowLabel(c.occurrence, now, c.cents, c.cents >= CoinEconomy::maxCents),
              c.label);
}

// The cases fix which rule wins. Claimed comes first, even for a reminder in the future; then
// upcoming, even with a full wallet; only then does the room in the wallet count. The offer is
// five coins or the room left, whichever is less: 37 cents below the limit gives "+0.37", 200
// below gives "+2", and at the limit the amount goes but the button stays enabled. A reminder due
// this very second counts as due, one second later as upcoming. A claimed reminder with no
// recorded amount reads as the full five coins.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowLabelTest,
    ::testing::Values(
        LabelCase{"room", entry("a", "2026-05-04 11:00 +02:00"), 0, {"Check off +5", false, true}},
        LabelCase{"dueThisSecond",
                  entry("a", "2026-05-04 12:00 +02:00"),
                  0,
                  {"Check off +5", false, true}},
        LabelCase{"almostFull",
                  entry("a", "2026-05-04 11:00 +02:00"),
                  CoinEconomy::maxCents - 37,
                  {"Check off +0.37", false, true}},
        LabelCase{"twoCoinsOfRoom",
                  entry("a", "2026-05-04 11:00 +02:00"),
                  CoinEconomy::maxCents - 200,
                  {"Check off +2", false, true}},
        LabelCase{"full",
                  entry("a", "2026-05-04 11:00 +02:00"),
                  CoinEconomy::maxCents,
                  {"Check off", false, true}},
        LabelCase{
            "upcoming", entry("a", "2026-05-04 12:00:01 +02:00"), 0, {"Upcoming", false, false}},
        LabelCase{"upcomingWhenFull",
                  entry("a", "2026-05-05 12:00 +02:00"),
                  CoinEconomy::maxCents,
                  {"Upcoming", false, false}},
        LabelCase{"paidFive",
                  entry("a", "2026-05-04 11:00 +02:00", true, 500),
                  0,
                  {"+5.00 coins", true, false}},
        LabelCase{"paidLess",
                  entry("a", "2026-05-04 11:00 +02:00", true, 37),
                  0,
                  {"+0.37 coins", true, false}},
        LabelCase{"paidUnknown",
                  entry("a", "2026-05-04 11:00 +02:00", true),
                  0,
                  {"+5.00 coins", true, false}},
        LabelCase{"paidNothing",
                  entry("a", "2026-05-04 11:00 +02:00", true, 0),
                  0,
                  {"Checked off", true, false}},
        LabelCase{"claimedInTheFuture",
                  entry("a", "2026-05-05 11:00 +02:00", true, 0),
                  0,
                  {"Checked off", true, false}}));

TEST_F(ReminderListTest, CardsShowTheLabelsAndFollowTheWallet) {
    OrvaneState saved = mixed();
    // Leaves 37 cents of room, so a check-off offers 0.37 rather than five coins, and the header
    // reads 9998.63, which is 9999.00 less 0.37.
    saved.cents = CoinEconomy::maxCents - 37;
    open(saved);
    showTab("History");
    ReminderRow* yesterday = cardOf(list(), 0);
    ASSERT_NE(yesterday, nullptr);
    EXPECT_EQ(yesterday->title()->text(), "Yesterday");
    EXPECT_EQ(yesterday->due()->text(), "May 3, 2026, 9:00 PM");
    EXPECT_EQ(yesterday->button()->text(), "Check off +0.37");
    EXPECT_TRUE(yesterday->button()->isEnabled());
    EXPECT_TRUE(yesterday->claimedLabel()->isHidden());
    EXPECT_EQ(yesterday->icon()->symbol(), "circle");
    EXPECT_EQ(list().coins(), "9998.63");

    // The row shows what was paid at the time, 500 cents, although the wallet now has room for
    // only 37.
    ReminderRow* claimed = cardOf(list(), 1);
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(claimed->claimedLabel()->text(), "+5.00 coins");
    EXPECT_TRUE(claimed->button()->isHidden());
    EXPECT_EQ(claimed->icon()->symbol(), "checkmark.circle.fill");

    // Below the History tab's chart the last row is out of view at first.
    list().scrollToRow(4);
    ReminderRow* tomorrow = cardOf(list(), 4);
    ASSERT_NE(tomorrow, nullptr);
    EXPECT_EQ(tomorrow->button()->text(), "Upcoming");
    EXPECT_FALSE(tomorrow->button()->isEnabled());
    // Row 0 must be back in view, because cardOf finds only visible cards and its button is read
    // again below.
    list().scrollToRow(0);

    // A full wallet: the label loses its amount, in place.
    const int rebuilds = list().rebuilds();
    // Only the cents change, so the labels must be updated on the existing rows; the rebuild count
    // taken just before proves it.
    OrvaneState full = state();
    full.cents = CoinEconomy::maxCents;
    ASSERT_TRUE(store().save(full));
    EXPECT_EQ(cardOf(list(), 0)->button()->text(), "Check off");
    EXPECT_EQ(list().coins(), "9999.00");
    EXPECT_EQ(list().rebuilds(), rebuilds) << "the rows stay as they are";
}

TEST_F(ReminderListTest, AnUpcomingReminderTurnsDueAtTheNextTick) {
    OrvaneState saved;
    // Due one second after the fixture's noon: still upcoming when the screen opens, and past
    // after the five-second tick.
    saved.history.push_back(entry("Soon", "2026-05-04 12:00:01 +02:00"));
    open(saved);
    showTab("Check-offs +5");
    PushButton* button = cardOf(list(), 0)->button();
    EXPECT_EQ(button->text(), "Upcoming");
    EXPECT_FALSE(button->isEnabled());
    // A click on the disabled button must do nothing, so an upcoming reminder cannot be claimed
    // early.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(state().history[0].claimed);

    tickAfter(5);
    // The card is looked up again, so the test does not rely on the same widget serving the row
    // after the tick.
    button = cardOf(list(), 0)->button();
    EXPECT_EQ(button->text(), "Check off +5");
    EXPECT_TRUE(button->isEnabled());
}

// Covers two ways for a hidden list to fall behind. Time passing changes only what a row says, so
// the labels are refreshed without a rebuild; a new entry in the history changes the rows
// themselves.
TEST_F(ReminderListTest, OutOfViewTheListCatchesUpWhenShownAgain) {
    OrvaneState saved;
    saved.history.push_back(entry("Soon", "2026-05-04 12:00:01 +02:00"));
    open(saved);
    showTab("Check-offs +5");
    const int rebuilds = list().rebuilds();
    showTab("Roll the Dice");
    tickAfter(5);
    showTab("Check-offs +5");
    EXPECT_EQ(cardOf(list(), 0)->button()->text(), "Check off +5");
    EXPECT_EQ(list().rebuilds(), rebuilds) << "the history did not change";

    OrvaneState more = state();
    more.history.push_back(entry("Later", "2026-05-04 18:00 +02:00"));
    // The store is saved with an editor tab in front, so the new reminder can show up only through
    // the catching up when Check-offs opens again.
    showTab("Clock Goblin");
    ASSERT_TRUE(store().save(more));
    showTab("Check-offs +5");
    EXPECT_EQ(titles(list()), (std::vector<std::string>{"Soon", "Later"}));
}

TEST_F(ReminderListTest, CheckingOffPaysAndMovesTheReminderToTheHistoryOnly) {
    open(mixed());
    showTab("Check-offs +5");
    QTest::mouseClick(cardOf(list(), 0)->button(), Qt::LeftButton);
    QApplication::processEvents();
    // The payment has to appear in the running state and in the saved one, so it would outlast a
    // restart.
    EXPECT_EQ(state().cents, 500);
    EXPECT_EQ(saved().cents, 500);
    EXPECT_EQ(titles(list()),
              (std::vector<std::string>{"Same minute, first", "Same minute, second", "Tomorrow"}));
    EXPECT_EQ(list().coins(), "5.00");

    showTab("History");
    // Yesterday's is the earliest reminder, so it has row 0 in both lists; claiming it takes it
    // out of Check-offs but does not move it here.
    ReminderRow* yesterday = cardOf(list(), 0);
    ASSERT_NE(yesterday, nullptr);
    EXPECT_EQ(yesterday->title()->text(), "Yesterday");
    EXPECT_EQ(yesterday->claimedLabel()->text(), "+5.00 coins");
}

TEST_F(ReminderListTest, PreviewAddsAPopupAndNothingElse) {
    open(mixed());
    QTest::mouseClick(screen().previewButton(), Qt::LeftButton);
    ASSERT_EQ(store().reminderPopups()->size(), 1u);
    EXPECT_EQ(store().reminderPopups()->front().title, OrvaneStore::previewTitle);
    // No write at all: neither the preview nor opening the screen may save. The five reminders of
    // mixed() are still the whole history, so the popup leaves no entry behind.
    EXPECT_EQ(files.writes, 0);
    EXPECT_EQ(state().history.size(), 5u);
}

TEST_F(ReminderListTest, TheHeaderShowsTheEquippedPet) {
    open();
    // With no pet equipped the header shows the mouse face. The fox face has to replace it as soon
    // as the store is saved, with the screen still open.
    EXPECT_EQ(screen().petLabel()->text(), QStringLiteral("\U0001F42D"));
    OrvaneState fox = state();
    fox.owned.insert("fox");
    fox.equipped = "fox";
    ASSERT_TRUE(store().save(fox));
    EXPECT_EQ(screen().petLabel()->text(), QStringLiteral("\U0001F98A"));
}

// Years of history: the list keeps positions and a few cards, not a widget per reminder.
class LargeHistoryTest : public ReminderListTest {
  protected:
    static constexpr std::size_t entries = 100'000;

    OrvaneState years() const {
        OrvaneState state;
        const Instant first = wall("2024-01-01 09:00 +01:00");
        for (std::size_t i = 0; i < entries; ++i) {
            Occurrence occurrence = entry(i % 3 == 0 ? "Stretch your back and shoulders" : "Water",
                                          "2025-01-01 09:00 +01:00");
            // Replaces the date given to entry(), which is the same for all. The id was built from
            // that date, so the position is added to keep ids distinct.
            occurrence.due = first + static_cast<double>(i) * 600;
            occurrence.id += "-" + std::to_string(i);
            // The last 50 stay unclaimed, from i = 99,950 on. They too lie before the fixture's
            // noon, so they can be claimed.
            occurrence.claimed = i < entries - 50;
            occurrence.awardedCents =
                occurrence.claimed ? std::optional<std::int64_t>(500) : std::nullopt;
            state.history.push_back(std::move(occurrence));
        }
        return state;
    }
};

TEST_F(LargeHistoryTest, ListsEveryEntryWithAFewCards) {
    open(years());
    showTab("History");
    EXPECT_EQ(list().rowCount(), entries);
    // Cards exist for the rows in view, not for each reminder. The limit is loose, so small
    // changes to a row's height do not break the test.
    EXPECT_LT(list().visibleCards().size(), 20u);

    list().scrollToRow(entries - 1);
    QApplication::processEvents();
    ReminderRow* last = cardOf(list(), entries - 1);
    ASSERT_NE(last, nullptr) << "scrolled to the end";
    EXPECT_EQ(last->title()->text(), QString::fromStdString(list().occurrence(entries - 1).title));
    // The last reminder is 99,999 steps of 600 seconds after the first: 694 days and 10.5 hours
    // from 9:00 on 1 January 2024.
    EXPECT_EQ(last->due()->text(), "Nov 25, 2025, 7:30 PM");
    EXPECT_EQ(list().verticalScrollBar()->value(), list().verticalScrollBar()->maximum());

    showTab("Check-offs +5");
    EXPECT_EQ(list().rowCount(), 50u);
}

TEST_F(LargeHistoryTest, EachListKeepsItsPlace) {
    open(years());
    showTab("History");
    list().scrollToRow(entries / 2);
    const int place = list().verticalScrollBar()->value();
    ASSERT_GT(place, 0);
    showTab("Check-offs +5");
    // A tab not scrolled before starts at the top; it must not take over the history's position,
    // which would lie far beyond its 50 rows.
    EXPECT_EQ(list().verticalScrollBar()->value(), 0);
    showTab("History");
    EXPECT_EQ(list().verticalScrollBar()->value(), place);
    EXPECT_NE(cardOf(list(), entries / 2), nullptr);
}

TEST_F(LargeHistoryTest, RebuildsOnlyWhenTheHistoryChanges) {
    open(years());
    showTab("History");
    const int rebuilds = list().rebuilds();

    tickAfter(5);  // active time and the clock change; the history does not
    OrvaneState paid = state();
    paid.cents += 100;
    ASSERT_TRUE(store().save(paid));
    EXPECT_EQ(list().rebuilds(), rebuilds);

    // The first unclaimed reminder. Claiming changes the history, hence one rebuild, but not the
    // due time, so the same row number still finds it afterwards.
    store().claim(list().occurrence(entries - 50).id);
    EXPECT_EQ(list().rebuilds(), rebuilds + 1);
    EXPECT_TRUE(list().occurrence(entries - 50).claimed);

    // Hidden, the list only notes that it is out of date.
    showTab("Roll the Dice");
    // The hidden list still holds the history's rows, so this row number remains valid and gives
    // the next unclaimed reminder.
    store().claim(list().occurrence(entries - 49).id);
    EXPECT_EQ(list().rebuilds(), rebuilds + 1);
    showTab("History");
    // The rebuild put off while the list was hidden happens once, when the tab is shown.
    EXPECT_EQ(list().rebuilds(), rebuilds + 2);
}

}  // namespace
}  // namespace orvane
