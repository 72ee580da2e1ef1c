// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/save_file.h"
#include "core/scheduler.h"
#include "core/store.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fakes.h"
#include "platform/fake/seeded_random.h"
#include "tests/core/wall_time.h"

namespace orvane::testing {

// Builds goals and a store for the reminder tests. A test sets the clock, may fill a state with
// add(), and calls start(), which puts that state into the fake save file and creates the store
// over the fakes. After that the tick helpers move time on, and the accessors show the live state,
// the saved file, the popups and the notifications. start() must come before any accessor that
// reads the store, since the pointer is null until then.
inline Goal fixedGoal(std::string title, std::vector<std::int64_t> times, bool daily,
                      std::vector<Instant> due = {}) {
    Goal goal;
    goal.title = std::move(title);
    goal.fixed = true;
    goal.daily = daily;
    goal.times = std::move(times);
    goal.due = std::move(due);
    return goal;
}

// Leaves fixed and times at their defaults; the window and the count describe the goal instead.
inline Goal randomGoal(std::string title, std::int64_t start, std::int64_t end, std::int64_t count,
                       bool daily, std::vector<Instant> due = {}) {
    Goal goal;
    goal.title = std::move(title);
    goal.daily = daily;
    goal.start = start;
    goal.end = end;
    goal.count = count;
    goal.due = std::move(due);
    return goal;
}

// Adds the goal and the history entries of its current plan.
inline void add(OrvaneState& state, const Goal& goal) {
    state.goals.push_back(goal);
    for (const auto& occurrence : Scheduler::record(goal))
        state.history.push_back(occurrence);
}

// A store over in-memory files, a pinned zone, a seeded random source and fakes for the rest.
// Input starts fresh, so the first tick leaves the store expecting activity.
class ReminderStoreTest : public ::testing::Test {
  protected:
    explicit ReminderStoreTest(const char* zone = "Europe/Berlin") : calendar(zone) {}

    OrvaneStore& start(const OrvaneState& saved = {}) {
        // An empty state writes no file, so the store starts without a save.
        if (!(saved == OrvaneState{})) {
            EXPECT_TRUE(files.createFolders(saveFile().parent_path()).ok());
            EXPECT_TRUE(files.writeAtomically(saveFile(), SaveFile::encode(saved).value()).ok());
            // The seeding write is not the store's, so tests can count from 0.
            files.writes = 0;
        }
        store_ = std::make_unique<OrvaneStore>(StoreServices{
            files, clock, timers, notifications, input, applications, &calendar, &random});
        return *store_;
    }

    // Moves both clocks on and runs the timer, with input that many seconds old.
    void tickAfter(double seconds, double idle = 0) {
        // The time and the idle seconds must be in place before the timers fire, because the tick
        // reads them as they are then.
        clock.advance(seconds);
        input.idleSeconds = idle;
        timers.fireAll();
    }
    void tickAt(const std::string& wallTime, double idle = 0) {
        // The step is measured from the current clock, so a time already passed would move it
        // backwards.
        tickAfter(wall(wallTime) - clock.wallClock, idle);
    }

    std::filesystem::path saveFile() const { return files.home / "Orvane" / "orvane.json"; }
    // Throws when no save file exists, so call it only after a seeded start or a successful save.
    OrvaneState saved() const { return SaveFile::decode(files.files.at(saveFile())).value(); }
    OrvaneStore& store() { return *store_; }
    // Refers to the store's live state; copy it to compare before and after a change.
    const OrvaneState& state() const { return store_->state().get(); }

    std::vector<std::string> popupIds() const {
        std::vector<std::string> ids;
        for (const auto& popup : store_->reminderPopups().get())
            ids.push_back(popup.id);
        return ids;
    }
    std::vector<std::string> notifiedIds() const {
        std::vector<std::string> ids;
        for (const auto& posted : notifications.posted)
            ids.push_back(posted.identifier);
        return ids;
    }

    platform::FakeFiles files;
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    PinnedCalendar calendar;
    platform::SeededRandom random;

  private:
    // Declared after the fakes, the calendar and the random source, so it is destroyed before
    // them.
    std::unique_ptr<OrvaneStore> store_;
};

}  // namespace orvane::testing
