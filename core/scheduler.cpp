// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scheduler.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace orvane {

namespace {

using WallMinute = Calendar::WallMinute;

// What the other goals already use, built once per planning call.
struct WorkingSets {
    // Minutes of day of the other goals that repeat at fixed times every day. One bit per minute
    // of day is a perfect hash: values outside the day can never match a candidate.
    std::bitset<Scheduler::minutesPerDay> blocked;
    // The other goals' planned instants, each at the start of its minute.
    std::unordered_set<Instant> taken;

    // The minute of day must lie in 0 to 1439, since `test()` throws beyond the bitset's size. The
    // bitset catches times that repeat on every day, the set catches single planned instants.
    bool collides(const WallMinute& candidate) const {
        return blocked.test(static_cast<std::size_t>(candidate.minuteOfDay)) ||
               taken.contains(candidate.instant);
    }
};

// Takes 64 bits so that a stored value is checked before it is narrowed to int. 1439 passes, 1440
// does not.
bool isMinuteOfDay(std::int64_t value) {
    return value >= 0 && value < Scheduler::minutesPerDay;
}

WorkingSets workingSets(const Goal& goal, std::span<const Goal> others, const Calendar& calendar) {
    WorkingSets sets;
    // Counts the goal's own instants too; it is only an upper bound that spares the set from
    // rehashing.
    std::size_t planned = 0;
    for (const Goal& other : others)
        planned += other.due.size();
    sets.taken.reserve(planned);
    for (const Goal& other : others) {
        if (other.id == goal.id)
            continue;
        // A daily fixed goal holds its minutes on days its due list does not reach yet, so its
        // times block every day as well as its planned instants.
        if (other.fixed && other.daily) {
            for (const std::int64_t time : other.times) {
                // Another goal's times were not validated on this path, and `set()` throws for a
                // position outside the bitset.
                if (isMinuteOfDay(time))
                    sets.blocked.set(static_cast<std::size_t>(time));
            }
        }
        // Candidates are compared as minute starts, so a due instant some seconds into its minute
        // would otherwise never match.
        for (const Instant due : other.due)
            sets.taken.insert(calendar.minuteStart(due));
    }
    return sets;
}

PlanResult failure(ScheduleError error) {
    return PlanResult{{}, error};
}

// A strict daily fixed goal may not share a minute of day with any other goal's coming reminder.
bool clashesWithComingReminders(const Goal& goal, std::span<const Goal> others,
                                const std::bitset<Scheduler::minutesPerDay>& times, Instant now,
                                const Calendar& calendar) {
    for (const Goal& other : others) {
        if (other.id == goal.id)
            continue;
        for (const Instant due : other.due) {
            if (due <= now)
                continue;
            // A negative minute would become a huge index once cast, and `test()` would throw.
            const int minute = calendar.minuteOfDay(due);
            if (minute >= 0 && times.test(static_cast<std::size_t>(minute)))
                return true;
        }
    }
    return false;
}

PlanResult planFixed(const Goal& goal, std::span<const Goal> others, Instant now, int firstOffset,
                     bool strict, const Calendar& calendar) {
    // Sorting gives the result its ascending order, and a duplicate left in would plan the same
    // instant twice.
    std::vector<std::int64_t> times = goal.times;
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // Once sorted, the smallest and largest times vouch for all between them. The empty test comes
    // first because `front()` needs an element.
    if (times.empty() || !isMinuteOfDay(times.front()) || !isMinuteOfDay(times.back()))
        return failure(ScheduleError::invalid);

    const WorkingSets sets = workingSets(goal, others, calendar);
    // Checked before the day walk, which stops at the first usable day and would miss a clash
    // further ahead. A reminder at minute 540 three days from now already rules out a strict daily
    // goal at 540.
    if (strict && goal.daily) {
        std::bitset<Scheduler::minutesPerDay> wanted;
        for (const std::int64_t time : times)
            wanted.set(static_cast<std::size_t>(time));
        if ((wanted & sets.blocked).any() ||
            clashesWithComingReminders(goal, others, wanted, now, calendar)) {
            return failure(ScheduleError::collision);
        }
    }

    const auto dayZero = calendar.startOfDay(now);
    if (!dayZero)
        return failure(ScheduleError::noSlots);
    std::vector<WallMinute> future;
    for (int offset = firstOffset; offset <= Scheduler::lastDayOffset; ++offset) {
        const auto day = calendar.addDays(*dayZero, offset);
        if (!day)
            continue;
        future.clear();
        // Passed times drop out singly, so today can be used in part: at noon, times 540 and 1080
        // leave only 1080.
        for (const std::int64_t time : times) {
            const auto candidate = calendar.wallMinute(*day, static_cast<int>(time));
            if (candidate && *candidate > now)
                future.push_back({static_cast<int>(time), *candidate});
        }
        // A day with nothing left is no clash, even when strict; the walk moves on.
        if (future.empty())
            continue;
        const bool clash = std::any_of(future.begin(), future.end(),
                                       [&](const WallMinute& m) { return sets.collides(m); });
        if (clash && strict)
            return failure(ScheduleError::collision);
        if (clash)
            continue;  // a day is used whole or not at all
        PlanResult result;
        result.instants.reserve(future.size());
        for (const WallMinute& m : future)
            result.instants.push_back(m.instant);
        return result;
    }
    return failure(ScheduleError::noSlots);
}

PlanResult planRandom(const Goal& goal, std::span<const Goal> others, Instant now, int firstOffset,
                      const Calendar& calendar, RandomSource& random) {
    // The window includes both ends and cannot cross midnight; equal ends make a window of one
    // minute.
    if (!isMinuteOfDay(goal.start) || !isMinuteOfDay(goal.end) || goal.end < goal.start)
        return failure(ScheduleError::invalid);
    if (goal.count < 1 || goal.count > Scheduler::largestCount)
        return failure(ScheduleError::invalid);
    const auto count = static_cast<std::size_t>(goal.count);

    const WorkingSets sets = workingSets(goal, others, calendar);
    const auto dayZero = calendar.startOfDay(now);
    if (!dayZero)
        return failure(ScheduleError::noSlots);
    std::vector<WallMinute> free;
    // Plus one for the inclusive end: 540 to 600 is 61 minutes.
    free.reserve(static_cast<std::size_t>(goal.end - goal.start + 1));
    for (int offset = firstOffset; offset <= Scheduler::lastDayOffset; ++offset) {
        const auto day = calendar.addDays(*dayZero, offset);
        if (!day)
            continue;
        free.clear();
        calendar.wallMinutes(*day, static_cast<int>(goal.start), static_cast<int>(goal.end), free);
        std::erase_if(free,
                      [&](const WallMinute& m) { return m.instant <= now || sets.collides(m); });
        // The count is never reduced to fit. With window 540 to 549 and a count of 3, at 09:07
        // only 548 and 549 remain, so the next day is tried.
        if (free.size() < count)
            continue;
        // Only the first count entries are used, and the check above guarantees that many. Each
        // minute is in the pool once, so the picks are distinct.
        shuffleFront(std::span(free), count, random);
        PlanResult result;
        result.instants.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            result.instants.push_back(free[i].instant);
        // The draw leaves them in random order, while re-planning reads the last due instant as
        // the latest.
        std::sort(result.instants.begin(), result.instants.end());
        return result;
    }
    return failure(ScheduleError::noSlots);
}

void appendUnixSeconds(std::string& out, Instant instant) {
    const double seconds = std::trunc(toUnixSeconds(instant));
    // Room for the longest finite double, which has 309 digits and a sign.
    char digits[400];
    // Converting a double beyond the 64-bit range is undefined, so larger values, and NaN, are
    // printed as doubles. 9e18 lies just below the limit of about 9.22e18.
    const auto end =
        std::fabs(seconds) < 9e18
            ? std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(seconds)).ptr
            : std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed, 0)
                  .ptr;
    out.append(digits, end);
}

}  // namespace

std::string_view describe(ScheduleError error) {
    switch (error) {
        case ScheduleError::invalid:
            return "Enter valid times, a goal, and a reminder count.";
        case ScheduleError::collision:
            return "A reminder already uses that minute. Choose another time.";
        case ScheduleError::noSlots:
            return "Not enough free minutes. Widen the window or reduce the count.";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

PlanResult Scheduler::plan(const Goal& goal, std::span<const Goal> others, Instant now,
                           bool tomorrow, bool strict, const Calendar& calendar,
                           RandomSource& random) {
    const int firstOffset = tomorrow ? 1 : 0;
    // A random goal ignores strict, and a fixed one draws nothing from the random source.
    if (goal.fixed)
        return planFixed(goal, others, now, firstOffset, strict, calendar);
    return planRandom(goal, others, now, firstOffset, calendar, random);
}

std::vector<Occurrence> Scheduler::record(const Goal& goal) {
    std::vector<Occurrence> occurrences;
    occurrences.reserve(goal.due.size());
    // The id follows from goal and time alone, so planning the same reminder again yields the same
    // id, by which the tick's append step drops repeats. The goal's due list must be set before
    // this call.
    const std::string prefix = goal.id.text() + "-";
    for (const Instant due : goal.due) {
        Occurrence occurrence{prefix, goal.id, goal.title, due, false, false, std::nullopt};
        appendUnixSeconds(occurrence.id, due);
        occurrences.push_back(std::move(occurrence));
    }
    return occurrences;
}

}  // namespace orvane
