// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/coin_economy.h"
#include "tests/core/reminder_store.h"

namespace orvane {
namespace {

using testing::add;
using testing::fixedGoal;
using testing::ReminderStoreTest;
using testing::wall;

// One reminder due at 09:00 and one at 10:00, the clock at 09:30.
class ClaimTest : public ReminderStoreTest {
  protected:
    // The clock is set before the start because the start's own tick announces what is due by
    // then. The goal's minutes 540 and 600 are 09:00 and 10:00, matching its two history entries.
    OrvaneStore& startWith(std::int64_t cents) {
        clock.wallClock = wall("2026-05-04 09:30 +02:00");
        before.cents = cents;
        add(before, fixedGoal("Walk", {540, 600}, false,
                              {wall("2026-05-04 09:00 +02:00"), wall("2026-05-04 10:00 +02:00")}));
        return start(before);
    }
    // Both ids come from before, the state handed to the store, so they can be read only once
    // startWith has filled it.
    std::string due() const { return before.history[0].id; }
    std::string ahead() const { return before.history[1].id; }

    OrvaneState before;
};

// Wallet before and after the claim, and the award recorded on the reminder, all in cents.
struct WalletCase {
    std::int64_t before;
    std::int64_t after;
    std::int64_t awarded;
};

// ClaimTest is already a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ClaimWalletTest : public ClaimTest, public ::testing::WithParamInterface<WalletCase> {};

// A claim pays 500 cents or whatever room is left below maxCents. With 200 cents of room it pays
// and records 200. A full wallet still gets the reminder claimed, with a recorded award of 0 and
// not an empty one. The saved state must match at once, without a tick.
TEST_P(ClaimWalletTest, PaysWhatTheWalletHasRoomFor) {
    startWith(GetParam().before);
    store().claim(due());
    EXPECT_EQ(state().cents, GetParam().after);
    EXPECT_TRUE(state().history[0].claimed);
    EXPECT_EQ(state().history[0].awardedCents, GetParam().awarded);
    EXPECT_EQ(saved(), state());
}

INSTANTIATE_TEST_SUITE_P(
    Wallets, ClaimWalletTest,
    ::testing::Values(WalletCase{0, 500, 500},
                      WalletCase{CoinEconomy::maxCents - 200, CoinEconomy::maxCents, 200},
                      WalletCase{CoinEconomy::maxCents, CoinEconomy::maxCents, 0}));

TEST_F(ClaimTest, ASecondClaimFindsNothing) {
    startWith(0);
    store().claim(due());
    // Counted after the first claim, so an equal number shows that the second one wrote nothing.
    const int writes = files.writes;
    store().claim(due());
    EXPECT_EQ(state().cents, 500);
    EXPECT_EQ(files.writes, writes);
}

// An id that cannot be claimed is passed over quietly: no payment, no write and no error text,
// even for the empty id.
TEST_F(ClaimTest, NothingHappensForRemindersAheadOrUnknown) {
    startWith(0);
    const int writes = files.writes;
    store().claim(ahead());
    store().claim("no-such-reminder");
    store().claim("");
    EXPECT_EQ(state().cents, 0);
    EXPECT_FALSE(state().history[1].claimed);
    EXPECT_EQ(files.writes, writes);
    EXPECT_EQ(store().error().get(), "");
}

TEST_F(ClaimTest, TheClockDecidesWhatIsDueNotTheLastTick) {
    startWith(0);
    clock.advance(30 * 60);  // 10:00, no tick since 09:30
    // The reminder is due at 10:00 and the clock shows exactly 10:00, so the moment itself already
    // counts as due.
    store().claim(ahead());
    EXPECT_TRUE(state().history[1].claimed);
}

TEST_F(ClaimTest, PassesOverEntriesWithTheIdThatCannotBeClaimed) {
    clock.wallClock = wall("2026-05-04 09:30 +02:00");
    add(before, fixedGoal("Walk", {540}, false, {wall("2026-05-04 09:00 +02:00")}));
    // The copy is taken before the first entry is marked as claimed, so history holds a claimed
    // and an unclaimed reminder with the same id. A search that stopped at the first match would
    // pay nothing.
    Occurrence twice = before.history[0];
    before.history.mutableAt(0).claimed = true;
    before.history.mutableAt(0).awardedCents = 500;
    before.history.push_back(twice);
    start(before);
    store().claim(twice.id);
    EXPECT_EQ(state().history[0].awardedCents, 500);
    EXPECT_TRUE(state().history[1].claimed);
    // The wallet started at 0 and the first entry's 500 were never added to it, so this amount
    // comes from the second entry alone.
    EXPECT_EQ(state().cents, 500);
}

TEST_F(ClaimTest, AFailedSaveLeavesTheReminderUnclaimed) {
    startWith(0);
    // Set after the start, so the failure meets the claim's write. The claim and its payment must
    // not stay in memory when they did not reach the file.
    files.writeFailure = platform::FakeFiles::once("the disk is full");
    store().claim(due());
    EXPECT_FALSE(state().history[0].claimed);
    EXPECT_EQ(state().cents, 0);
    EXPECT_EQ(store().error().get(), "Could not save: the disk is full");
}

TEST_F(ClaimTest, TheShownPopupStaysUntilDismissed) {
    startWith(0);  // the start's tick announced 09:00
    ASSERT_EQ(popupIds(), std::vector<std::string>{due()});
    // Claiming changes the history and the wallet, not the list of popups; taking a popup away is
    // a separate call.
    store().claim(due());
    EXPECT_EQ(popupIds(), std::vector<std::string>{due()});
}

class PopupTest : public ReminderStoreTest {
  protected:
    // Three reminders fall due at the very moment of the start, so its tick announces all of them.
    // writes is read after the start, which makes it the baseline for showing that popup calls
    // save nothing.
    void SetUp() override {
        clock.wallClock = wall("2026-05-04 10:00 +02:00");
        add(before, fixedGoal("A", {600}, false, {wall("2026-05-04 10:00 +02:00")}));
        add(before, fixedGoal("B", {600}, false, {wall("2026-05-04 10:00 +02:00")}));
        add(before, fixedGoal("C", {600}, false, {wall("2026-05-04 10:00 +02:00")}));
        start(before);
        writes = files.writes;
    }
    // The index follows the order in which SetUp added the goals: 0 is A, 1 is B and 2 is C.
    std::string id(std::size_t i) const { return before.history[i].id; }

    OrvaneState before;
    int writes = 0;
};

// Popups are not part of the saved state. Each of the three dismissals notifies the subscriber
// once, but none writes the file, and dismissing B does not claim it.
TEST_F(PopupTest, DismissingOneKeepsTheOthersInOrder) {
    ASSERT_EQ(popupIds(), (std::vector<std::string>{id(0), id(1), id(2)}));
    int changes = 0;
    const auto watch = store().reminderPopups().subscribe([&](const auto&) { ++changes; });
    store().dismissReminderPopup(id(1));
    EXPECT_EQ(popupIds(), (std::vector<std::string>{id(0), id(2)}));
    store().dismissReminderPopup(id(0));
    store().dismissReminderPopup(id(2));
    EXPECT_TRUE(popupIds().empty());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(files.writes, writes);
    EXPECT_FALSE(state().history[1].claimed);
}

TEST_F(PopupTest, DismissingAllEmptiesTheListAndSavesNothing) {
    // Adds a fourth popup that has no history entry, so the call has to clear reminders and
    // previews alike.
    store().showReminderPreview();
    store().dismissReminderPopups();
    EXPECT_TRUE(popupIds().empty());
    EXPECT_EQ(files.writes, writes);
    EXPECT_EQ(state(), saved());
}

TEST_F(ReminderStoreTest, DismissingAnIdRemovesEveryPopupWithIt) {
    // A hand-edited file may hold one reminder twice; both copies are announced.
    clock.wallClock = wall("2026-05-04 10:00 +02:00");
    OrvaneState before;
    add(before, fixedGoal("Twice", {600}, false, {wall("2026-05-04 10:00 +02:00")}));
    add(before, fixedGoal("Once", {600}, false, {wall("2026-05-04 10:00 +02:00")}));
    before.history.push_back(before.history[0]);
    start(before);
    // The popups are Twice, Once, Twice. Dismissing by id has to remove the first and the last and
    // keep the one between them; removing just the first match would leave a copy on screen.
    ASSERT_EQ(popupIds(), (std::vector<std::string>{before.history[0].id, before.history[1].id,
                                                    before.history[0].id}));
    store().dismissReminderPopup(before.history[0].id);
    EXPECT_EQ(popupIds(), std::vector<std::string>{before.history[1].id});
}

TEST_F(PopupTest, PreviewsBelongToNoGoalAndNeverReachTheHistory) {
    // Clears the three announced reminders, so the list holds nothing but previews from here on.
    store().dismissReminderPopups();
    // The start may have posted notifications of its own, so the check at the end compares with
    // this count.
    const std::size_t posted = notifications.posted.size();
    store().showReminderPreview();
    store().showReminderPreview();
    // A reference to the live list, not a copy. The loop below calls claim while walking it, which
    // works because a claim leaves the popups alone.
    const auto& popups = store().reminderPopups().get();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_NE(popups[0].id, popups[1].id);
    std::set<Uuid> goalIds;
    for (const auto& goal : state().goals)
        goalIds.insert(goal.id);
    for (const auto& preview : popups) {
        // The id is the 8 characters of the prefix followed by the 36 of a UUID with its dashes.
        ASSERT_EQ(preview.id.size(), 8u + 36u);
        EXPECT_EQ(preview.id.substr(0, 8), "preview-");
        const auto uuid = Uuid::parse(preview.id.substr(8));
        ASSERT_TRUE(uuid);
        EXPECT_EQ(uuid->text(), preview.id.substr(8));  // upper case
        EXPECT_FALSE(goalIds.contains(preview.goalID));
        EXPECT_EQ(preview.title, "This is a preview of your Pivlo reminder.");
        // A preview is due right now and not yet claimed, yet claiming it must pay nothing: its id
        // is not in the history, which keeps its three entries.
        EXPECT_EQ(preview.due, clock.wallClock);
        EXPECT_TRUE(preview.notified);
        EXPECT_FALSE(preview.claimed);
        EXPECT_FALSE(preview.awardedCents);
        store().claim(preview.id);
    }
    EXPECT_EQ(state().cents, 0);
    EXPECT_EQ(state().history.size(), 3u);
    EXPECT_EQ(notifications.posted.size(), posted);
    EXPECT_EQ(files.writes, writes);
}

}  // namespace
}  // namespace orvane
