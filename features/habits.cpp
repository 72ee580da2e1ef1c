// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/habits.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "core/coin_economy.h"
#include "core/store.h"

namespace orvane::habits {
namespace {

constexpr std::string_view previewPrefix = "preview-";

bool counted(const Occurrence& entry, Instant now) {
    return entry.due <= now && !std::string_view(entry.id).starts_with(previewPrefix);
}

std::int64_t paid(const Occurrence& entry) {
    // An absent amount reads as a full reward, as the reminder list shows it.
    return std::clamp<std::int64_t>(entry.awardedCents.value_or(OrvaneStore::claimReward), 0,
                                    CoinEconomy::maxCents);
}

// The chart's days, oldest first: each day's start is found from the instant before the next
// day's start, so a date the clock skipped is passed over.
std::vector<Day> lastDays(const Calendar& calendar, Instant now) {
    std::vector<Day> days;
    auto start = calendar.startOfDay(now);
    while (start && static_cast<int>(days.size()) < chartDays) {
        days.push_back({calendar.dayNumber(*start), *start});
        const auto before = calendar.startOfDay(*start - 1);
        if (!before || !(*before < *start))
            break;
        start = before;
    }
    std::reverse(days.begin(), days.end());
    return days;
}

// The start of the day after the one that starts at start. A day of 24 hours ends when the clock
// next reads midnight, which one reading of the clock confirms; a day with a change of offset is
// resolved through the calendar. (A change by less than a minute, which only the early decades of
// standard time saw, would pass for none.)
std::optional<Instant> nextDay(const Calendar& calendar, Instant start) {
    const Instant plain = start + 86'400;
    if (calendar.minuteOfDay(plain) == 0)
        return plain;
    const auto sameTime = calendar.addDays(start, 1);
    const auto next = sameTime ? calendar.startOfDay(*sameTime) : std::nullopt;
    if (!next || !(*next > start))
        return std::nullopt;
    return next;
}

// The days of the instants, which come day by day (in any order within a day), after the day
// that ends at end; nothing when they are further out of order. The calendar is asked about each
// day rather than each instant.
std::optional<int> daysOf(const std::vector<Instant>& dues, const Calendar& calendar,
                          std::optional<Instant> end) {
    std::optional<Instant> start;
    int days = 0;
    for (const Instant due : dues) {
        if (start && due < *start)
            return std::nullopt;
        if (end && due < *end)
            continue;
        std::optional<Instant> next;
        if (end && due < *end + 86'400) {
            next = nextDay(calendar, *end);
            start = end;
        }
        if (!next || !(due < *next)) {
            start = calendar.startOfDay(due);
            next = start ? nextDay(calendar, *start) : std::nullopt;
        }
        // An instant the calendar cannot place is no day.
        if (!next)
            continue;
        end = next;
        ++days;
    }
    return days;
}

// The days before the chart that continue a streak unbroken through it: the days of the
// checked-off reminders after the last one not checked off.
int daysKeptBefore(std::vector<Instant> dues, const Calendar& calendar,
                   std::optional<Instant> lastMissed) {
    // The end of the day of the last miss.
    std::optional<Instant> end;
    if (lastMissed) {
        std::erase_if(dues, [&](Instant due) { return !(due > *lastMissed); });
        const auto missedDay = calendar.startOfDay(*lastMissed);
        end = missedDay ? nextDay(calendar, *missedDay) : std::nullopt;
        if (!end)
            return 0;
    }
    // Daily planning appends the reminders day by day, goal by goal, so the history is in order
    // of days but for a hand-edited file.
    if (const auto days = daysOf(dues, calendar, end))
        return *days;
    std::sort(dues.begin(), dues.end());
    return daysOf(dues, calendar, end).value_or(0);
}

}  // namespace

int weekday(std::int64_t dayNumber) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((dayNumber + 3) % 7 + 7) % 7) + 1;
}

Chart chart(const SharedList<Occurrence>& history, const Calendar& calendar, Instant now,
            int firstWeekday) {
    Chart chart;
    chart.days = lastDays(calendar, now);
    if (chart.days.empty())
        return chart;
    const Instant chartStart = chart.days.front().start;

    // Days before the chart matter only through the streak, which ends at the last day before
    // the chart that has a reminder not checked off.
    std::optional<Instant> lastMissed;
    std::vector<Instant> keptBefore;
    keptBefore.reserve(history.size());
    history.forEach([&](const Occurrence& entry) {
        if (!counted(entry, now))
            return;
        if (entry.due < chartStart) {
            if (entry.claimed)
                keptBefore.push_back(entry.due);
            else if (!lastMissed || entry.due > *lastMissed)
                lastMissed = entry.due;
            return;
        }
        const auto later =
            std::upper_bound(chart.days.begin(), chart.days.end(), entry.due,
                             [](Instant due, const Day& day) { return due < day.start; });
        Day& day = *(later - 1);
        ++day.due;
        if (entry.claimed) {
            ++day.checked;
            day.cents += paid(entry);
        }
    });

    bool broken = false;
    for (auto day = chart.days.rbegin(); day != chart.days.rend(); ++day) {
        if (day->due == 0)
            continue;
        if (day->checked == day->due) {
            ++chart.streak;
        } else if (day != chart.days.rbegin()) {
            broken = true;
            break;
        }
    }
    if (!broken)
        chart.streak += daysKeptBefore(std::move(keptBefore), calendar, lastMissed);

    const Day& today = chart.days.back();
    const int first = firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1;
    const std::int64_t weekStart = today.number - (weekday(today.number) - first + 7) % 7;
    for (const Day& day : chart.days) {
        if (day.number >= weekStart)
            chart.weekCents += day.cents;
    }
    return chart;
}

}  // namespace orvane::habits
