// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "core/calendar.h"
#include "core/instant.h"
#include "core/records.h"
#include "core/shared_list.h"

// The recent past of the reminders at a glance: what fell due on each of the last days, how many
// of those were checked off, the streak of days kept, and the coins this week's check-offs earned.
namespace orvane::habits {

inline constexpr int chartDays = 30;

struct Day {
    std::int64_t number = 0;  // the calendar's day number (days since 1970-01-01 on its clock)
    Instant start = 0;
    int due = 0;             // reminders that fell due this day by now
    int checked = 0;         // of those, the ones checked off, whenever that happened
    std::int64_t cents = 0;  // what those check-offs paid

    friend bool operator==(const Day&, const Day&) = default;
};

struct Chart {
    // The days the calendar shows, oldest first, today last; a date a change of zone skipped is
    // no day of the user's and takes no place. Empty when the calendar cannot place now.
    std::vector<Day> days;
    // Consecutive days, ending today or yesterday, on which every reminder that fell due was
    // checked off; days without reminders neither break nor extend it. Today counts once all of
    // its reminders so far are checked off; until then it does not break the streak either.
    int streak = 0;
    // Paid for the reminders that fell due this week: from the last day that is the locale's
    // first day of the week, through today.
    std::int64_t weekCents = 0;

    friend bool operator==(const Chart&, const Chart&) = default;
};

// firstWeekday: the locale's first day of the week, 1 for Monday to 7 for Sunday.
//
// Reminders still to come are not counted, nor are preview popups should one be found in the
// history. A check-off counts for the day its reminder fell due: the history keeps no time of
// checking off. One pass over the history; the days before the chart are placed one by one only
// while the streak reaches back beyond it.
Chart chart(const SharedList<Occurrence>& history, const Calendar& calendar, Instant now,
            int firstWeekday);

// Monday is 1, Sunday 7.
int weekday(std::int64_t dayNumber);

}  // namespace orvane::habits
