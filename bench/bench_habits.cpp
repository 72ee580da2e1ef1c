// SPDX-License-Identifier: GPL-3.0-or-later
// The History tab's chart over years of reminders (100,000 entries, ten a day for 27 years): with
// the streak broken inside the chart, the usual case, and with a streak as long as the history,
// where every older day is placed on the calendar; that one also with each day's reminders in the
// order of their goals, as daily planning appends them, and wholly out of order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "features/habits.h"

namespace orvane {
namespace {

constexpr std::size_t entries = 100'000;
constexpr int perDay = 10;
// 2026-05-04 12:00 in Berlin.
constexpr Instant now = 799'581'600;

enum class Order { planned, goalsInterleaved, shuffled };

SharedList<Occurrence> years(bool missLastWeek, Order order) {
    std::vector<Occurrence> history;
    history.reserve(entries);
    const Instant first = now - static_cast<double>(entries / perDay) * 86'400;
    for (std::size_t i = 0; i < entries; ++i) {
        Occurrence occurrence;
        occurrence.id = "goal-" + std::to_string(i);
        occurrence.title = "Drink a glass of water";
        occurrence.due = first + static_cast<double>(i / perDay) * 86'400 +
                         static_cast<double>(i % perDay) * 3'600;
        occurrence.notified = true;
        occurrence.claimed = !(missLastWeek && i == entries - 5 * perDay);
        occurrence.awardedCents = 500;
        history.push_back(std::move(occurrence));
    }
    std::mt19937 random(7);
    if (order == Order::goalsInterleaved) {
        for (std::size_t day = 0; day < entries; day += perDay)
            std::shuffle(history.begin() + day, history.begin() + day + perDay, random);
    } else if (order == Order::shuffled) {
        std::shuffle(history.begin(), history.end(), random);
    }
    return SharedList<Occurrence>(history);
}

void chartOf(benchmark::State& run, bool missLastWeek, Order order) {
    const SharedList<Occurrence> history = years(missLastWeek, order);
    const Calendar calendar("Europe/Berlin");
    for (auto _ : run) {
        const habits::Chart chart = habits::chart(history, calendar, now, 1);
        benchmark::DoNotOptimize(chart.streak);
    }
}

void BM_HabitChartStreakInTheChart(benchmark::State& run) {
    chartOf(run, true, Order::planned);
}
BENCHMARK(BM_HabitChartStreakInTheChart)->Unit(benchmark::kMillisecond);

void BM_HabitChartStreakOfYears(benchmark::State& run) {
    chartOf(run, false, Order::planned);
}
BENCHMARK(BM_HabitChartStreakOfYears)->Unit(benchmark::kMillisecond);

void BM_HabitChartStreakOfYearsGoalsInterleaved(benchmark::State& run) {
    chartOf(run, false, Order::goalsInterleaved);
}
BENCHMARK(BM_HabitChartStreakOfYearsGoalsInterleaved)->Unit(benchmark::kMillisecond);

void BM_HabitChartStreakOfYearsOutOfOrder(benchmark::State& run) {
    chartOf(run, false, Order::shuffled);
}
BENCHMARK(BM_HabitChartStreakOfYearsOutOfOrder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
