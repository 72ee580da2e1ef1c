// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/coin_economy.h"
#include "tests/core/reminder_store.h"

namespace orvane {
namespace {

using testing::fixedGoal;
using testing::randomGoal;
using testing::ReminderStoreTest;
using testing::wall;

// A year of New York, with both clock changes: the store is ticked through every day the user's
// computer is on, with goals daily and not, check-offs, dismissed popups, nights asleep, days away
// and the odd failed save, and its promises are checked after every single tick.
class SimulatedYearTest : public ReminderStoreTest {
  protected:
    SimulatedYearTest() : ReminderStoreTest("America/New_York") {}

    void moveTo(Instant instant, double idle) {
        const double step = instant - clock.wallClock;
        clock.wallClock = instant;
        clock.upSeconds += step;
        input.idleSeconds = idle;
    }

    void tick(Instant instant, double idle = 1000) {
        moveTo(instant, idle);
        store().error().set("");
        timers.fireAll();
        ++ticks;
        checkAfterTick();
    }

    void checkAfterTick() {
        const OrvaneState& s = state();
        const Instant now = store().now().get();
        ASSERT_EQ(now, clock.wallClock);
        ASSERT_GE(s.cents, 0);
        ASSERT_LE(s.cents, CoinEconomy::maxCents);
        ASSERT_GE(s.activeSeconds, 0);
        ASSERT_LT(s.activeSeconds, OrvaneStore::secondsPerCoin);

        // Every announcement is new, and the popups grew by exactly the announced reminders.
        std::vector<std::string> fresh;
        for (std::size_t i = seenPosts; i < notifications.posted.size(); ++i)
            fresh.push_back(notifications.posted[i].identifier);
        seenPosts = notifications.posted.size();
        for (const auto& id : fresh)
            ASSERT_TRUE(announced.insert(id).second) << "announced twice: " << id;
        const auto& popups = store().reminderPopups().get();
        ASSERT_EQ(popups.size(), popupsBefore + fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i)
            ASSERT_EQ(popups[popupsBefore + i].id, fresh[i]);
        popupsBefore = popups.size();

        const bool failed = store().error().get().starts_with(OrvaneStore::saveFailurePrefix);
        if (failed) {
            ++failedTicks;
            ASSERT_TRUE(fresh.empty());
        }
        ASSERT_TRUE(failed || store().error().get().empty()) << store().error().get();

        // Nothing due is left unannounced.
        if (!failed) {
            s.history.forEach([&](const Occurrence& entry) {
                EXPECT_TRUE(entry.due > now || entry.notified) << "missed " << entry.id;
            });
        }
        if (stateChanges != checkedChanges)
            checkHistory(s);
        ASSERT_FALSE(::testing::Test::HasFailure()) << "after tick " << ticks;

        // Every daily goal has a reminder ahead, unless this tick could not save its new plan.
        for (const Goal& goal : s.goals) {
            ASSERT_FALSE(goal.due.empty()) << goal.title;
            ASSERT_TRUE(std::is_sorted(goal.due.begin(), goal.due.end())) << goal.title;
            if (goal.daily && !failed) {
                ASSERT_GT(goal.due.back(), now) << goal.title << " after tick " << ticks;
            }
        }
    }

    // Ids stay unique, nothing is marked without being announced, and every claim paid what the
    // wallet had room for. The history only changes with the state, so this runs only then.
    void checkHistory(const OrvaneState& s) {
        checkedChanges = stateChanges;
        std::unordered_set<std::string_view> ids;
        std::int64_t awarded = 0;
        s.history.forEach([&](const Occurrence& entry) {
            EXPECT_TRUE(ids.insert(entry.id).second) << "duplicate id " << entry.id;
            EXPECT_EQ(entry.notified, announced.contains(entry.id)) << entry.id;
            EXPECT_EQ(entry.claimed, entry.awardedCents.has_value());
            if (entry.awardedCents) {
                EXPECT_GE(*entry.awardedCents, 0);
                EXPECT_LE(*entry.awardedCents, OrvaneStore::claimReward);
                awarded += *entry.awardedCents;
            }
            EXPECT_EQ(std::fmod(toUnixSeconds(entry.due), 60.0),
                      0.0);  // New York keeps whole minutes
        });
        EXPECT_GE(s.cents, awarded);
    }

    // Checks off the two latest reminders that are due and still open, then tries one of them
    // again, which must change nothing.
    void claimTheLatest() {
        std::vector<std::string> due;
        state().history.forEach([&](const Occurrence& entry) {
            if (!entry.claimed && entry.due <= clock.wallClock)
                due.push_back(entry.id);
        });
        for (std::size_t i = due.size() > 2 ? due.size() - 2 : 0; i < due.size(); ++i)
            store().claim(due[i]);
        if (!due.empty()) {
            const std::int64_t cents = state().cents;
            store().claim(due.back());
            ASSERT_EQ(state().cents, cents);
        }
    }

    std::unordered_set<std::string> announced;
    std::size_t seenPosts = 0;
    std::size_t popupsBefore = 0;
    int ticks = 0;
    int failedTicks = 0;
    int stateChanges = 0;
    int checkedChanges = -1;
    Subscription watch;
};

TEST_F(SimulatedYearTest, KeepsEveryPromiseForAYear) {
    const Calendar& zone = calendar.current();
    clock.wallClock = wall("2025-01-01 06:00 -05:00");
    start();
    watch = store().state().subscribe([this](const OrvaneState&) { ++stateChanges; });
    checkAfterTick();
    store().addGoal(randomGoal("Stretch", 540, 1020, 1, true));
    store().addGoal(fixedGoal("Pills", {480, 1200}, true));
    store().addGoal(fixedGoal("Call home", {1100}, false));
    store().addGoal(fixedGoal("Night owl", {90}, true));            // 01:30 is doubled in November
    store().addGoal(randomGoal("Small hours", 120, 179, 1, true));  // skipped in March
    ASSERT_EQ(store().error().get(), "");
    ASSERT_EQ(state().goals.size(), 5u);
    const Uuid nightOwl = state().goals[3].id;
    const Uuid smallHours = state().goals[4].id;

    Instant day = *zone.startOfDay(clock.wallClock);
    for (int d = 0; d < 365; ++d) {
        const Instant next = *zone.addDays(day, 1);
        const bool away = d == 40 || d == 41 || d == 150 || (d >= 300 && d <= 302);
        const bool sleeps = d % 2 == 0;
        for (Instant t = day; !away && t < next; t += 1800) {
            if (t <= clock.wallClock)
                continue;
            const int minute = zone.minuteOfDay(t);
            if (sleeps && minute >= 60 && minute < 420)
                continue;
            if (d % 37 == 5 && minute == 720)
                files.writeFailure = platform::FakeFiles::once("the disk is full");
            const bool busy = minute == 600 && d % 2 == 1;
            tick(t, busy ? 0 : 1000);
            for (int i = 1; busy && i <= 3; ++i)
                tick(t + 5 * i, 0);
            if (minute == 1260) {
                if (d % 3 == 0)
                    claimTheLatest();
                if (d % 2 == 1)
                    store().dismissReminderPopups();
                popupsBefore = store().reminderPopups()->size();
            }
            if (d == 100 && minute == 720)
                store().addGoal(fixedGoal("Dentist", {1000}, false));
            if (d == 200 && minute == 720) {
                store().removeGoal(smallHours);
                state().history.forEach([&](const Occurrence& entry) {
                    EXPECT_FALSE(entry.goalID == smallHours && entry.due > clock.wallClock);
                });
            }
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "day " << d;
        }
        day = next;
    }

    EXPECT_GT(ticks, 15'000);
    EXPECT_GE(failedTicks, 9);
    EXPECT_EQ(state().goals.size(), 5u);  // one removed, one added
    EXPECT_GT(state().cents, 0);
    EXPECT_EQ(saved(), state());
    EXPECT_GT(announced.size(), 365u * 4);

    // The clock changes: nothing in the skipped hour of 9 March; one 01:30 on 2 November, the
    // first of the two.
    std::vector<std::int64_t> smallHoursDays;
    std::vector<Instant> halfPastOne;
    const std::int64_t march7 = zone.dayNumber(wall("2025-03-07 12:00 -05:00"));
    state().history.forEach([&](const Occurrence& entry) {
        const std::int64_t offset = zone.dayNumber(entry.due) - march7;
        if (entry.goalID == smallHours && offset >= 0 && offset <= 3)
            smallHoursDays.push_back(offset);
        if (entry.goalID == nightOwl && zone.sameDay(entry.due, wall("2025-11-02 12:00 -05:00")))
            halfPastOne.push_back(entry.due);
    });
    EXPECT_EQ(smallHoursDays, (std::vector<std::int64_t>{0, 1, 3}));
    EXPECT_EQ(halfPastOne, std::vector<Instant>{wall("2025-11-02 01:30 -04:00")});
}

}  // namespace
}  // namespace orvane
