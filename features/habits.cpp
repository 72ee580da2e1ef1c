#include "features/habits.h"

#include <algorithm>
#include <optional>
#include <string_view>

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

// The days before the chart that continue a streak unbroken through it: those with reminders
// after the last one not checked off.
int daysKeptBefore(const SharedList<Occurrence>& history, const Calendar& calendar, Instant now,
                   Instant chartStart, std::optional<Instant> lastMissed) {
    const bool missed = lastMissed.has_value();
    const Instant after = lastMissed.value_or(0);
    const std::int64_t brokenDay = missed ? calendar.dayNumber(after) : 0;
    std::vector<std::int64_t> kept;
    history.forEach([&](const Occurrence& entry) {
        if (!(entry.due < chartStart) || (missed && !(entry.due > after)) || !counted(entry, now))
            return;
        const std::int64_t day = calendar.dayNumber(entry.due);
        // The history is mostly in order, so most repeats are the entry before's day.
        if ((missed && day == brokenDay) || (!kept.empty() && kept.back() == day))
            return;
        kept.push_back(day);
    });
    std::sort(kept.begin(), kept.end());
    return static_cast<int>(std::unique(kept.begin(), kept.end()) - kept.begin());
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
    history.forEach([&](const Occurrence& entry) {
        if (!counted(entry, now))
            return;
        if (entry.due < chartStart) {
            if (!entry.claimed && (!lastMissed || entry.due > *lastMissed))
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
        chart.streak += daysKeptBefore(history, calendar, now, chartStart, lastMissed);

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
