// SPDX-License-Identifier: GPL-3.0-or-later
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string_view>

#include "core/scheduler.h"
#include "core/store.h"

namespace orvane {

namespace {

// Nothing but Unicode white space and line breaks.
bool isBlank(std::string_view text) {
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        UChar32 c = 0;
        // U8_NEXT moves i past the sequence and makes c negative for malformed UTF-8, which
        // therefore counts as not blank.
        U8_NEXT(text.data(), i, length, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            return false;
    }
    // Empty text gets here without entering the loop and is blank too.
    return true;
}

}  // namespace

void OrvaneStore::addGoal(Goal goal) {
    if (isBlank(goal.title)) {
        error_.set(std::string(describe(ScheduleError::invalid)));
        return;
    }
    // Planned against the goals already stored; a refusal sets the error and leaves the state
    // untouched.
    auto result = Scheduler::plan(goal, state_->goals, services_.clock.now(), false, true,
                                  calendar(), random());
    if (!result) {
        error_.set(std::string(describe(*result.error)));
        return;
    }
    goal.due = std::move(result.instants);
    OrvaneState copy = state_.get();
    // Runs after due is filled in and before the goal is moved from, since record reads the goal.
    for (auto& occurrence : Scheduler::record(goal))
        copy.history.push_back(std::move(occurrence));
    copy.goals.push_back(std::move(goal));
    // The old error is cleared only once save reports success.
    if (save(std::move(copy)))
        error_.set("");
}

void OrvaneStore::removeGoal(const Uuid& id) {
    OrvaneState copy = state_.get();
    std::erase_if(copy.goals, [&](const Goal& goal) { return goal.id == id; });
    // Reminders that are due now or earlier stay: they are the record of what was checked off.
    copy.history.eraseIf([&](const Occurrence& entry) {
        // Strictly later than now: with the clock at 100, an entry due at 100 stays and one due at
        // 101 goes.
        return entry.goalID == id && entry.due > services_.clock.now();
    });
    save(std::move(copy));
}

std::int64_t OrvaneStore::dueCount() const {
    // Counts against the stored now_ rather than the clock that claim reads, so time passing alone
    // does not change the result until now_ is updated.
    const Instant now = now_.get();
    std::int64_t count = 0;
    state_->history.forEach([&](const Occurrence& entry) {
        if (!entry.claimed && entry.due <= now)
            ++count;
    });
    return count;
}

}  // namespace orvane
