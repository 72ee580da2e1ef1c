// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/instant.h"
#include "core/random.h"
#include "core/records.h"

namespace orvane {

enum class ScheduleError { invalid, collision, noSlots };

// The text the user sees for each failure.
std::string_view describe(ScheduleError error);

// A plan, or why there is none.
struct PlanResult {
    std::vector<Instant> instants;  // ascending, all on one day, whole minutes, later than now
    std::optional<ScheduleError> error;

    explicit operator bool() const { return !error; }
};

// Turns goals into reminder instants and history entries. Pure: the only choice it makes is the
// random one, drawn from the source it is given.
struct Scheduler {
    Scheduler() = delete;

    static constexpr int minutesPerDay = 1440;
    static constexpr int largestCount = 10;
    static constexpr int lastDayOffset = 8;  // today plus eight days

    static Instant minute(Instant instant, const Calendar& calendar) {
        return calendar.minuteStart(instant);
    }
    static int minuteOfDay(Instant instant, const Calendar& calendar) {
        return calendar.minuteOfDay(instant);
    }

    // The first day from today (or tomorrow) on which the goal fits. others may hold the goal
    // itself, which is ignored. strict: a fixed goal's clash with another goal is an error
    // instead of a reason to try the next day.
    static PlanResult plan(const Goal& goal, std::span<const Goal> others, Instant now,
                           bool tomorrow, bool strict, const Calendar& calendar,
                           RandomSource& random);

    // One history entry per instant of the goal's due list.
    static std::vector<Occurrence> record(const Goal& goal);
};

}  // namespace orvane
