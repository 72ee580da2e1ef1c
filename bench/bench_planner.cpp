// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <unicode/timezone.h>

#include <memory>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/random.h"
#include "core/save_file.h"
#include "core/scheduler.h"
#include "core/store.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fakes.h"
#include "platform/fake/seeded_random.h"

namespace orvane {
namespace {

// 2026-05-04 06:00 in Berlin (04:00 UTC), an ordinary day.
constexpr Instant morning = 799'560'000.0;

// Fifty other goals: half random with ten reminders today, half fixed daily at two times.
std::vector<Goal> otherGoals() {
    std::vector<Goal> goals;
    for (int i = 0; i < 50; ++i) {
        Goal goal;
        goal.title = "Other " + std::to_string(i);
        goal.daily = true;
        if (i % 2 == 0) {
            goal.start = 420;
            goal.end = 1380;
            goal.count = 10;
            for (int k = 0; k < 10; ++k)
                goal.due.push_back(morning + 3600.0 + 60.0 * (i * 10 + k));
        } else {
            goal.fixed = true;
            goal.times = {400 + i, 1000 + i};
            goal.due = {morning + 60.0 * (400 + i - 360), morning + 60.0 * (1000 + i - 360)};
        }
        goals.push_back(goal);
    }
    return goals;
}

void planWholeDay(benchmark::State& run, RandomSource& random, Instant now) {
    const Calendar calendar("Europe/Berlin");
    const std::vector<Goal> others = otherGoals();
    Goal goal;
    goal.title = "Dice";
    goal.start = 0;
    goal.end = 1439;
    goal.count = 10;
    for (auto _ : run) {
        auto result = Scheduler::plan(goal, others, now, false, true, calendar, random);
        benchmark::DoNotOptimize(result.instants.data());
    }
}

void BM_PlanRandomGoal(benchmark::State& run) {
    SystemRandom random;
    planWholeDay(run, random, morning);
}
BENCHMARK(BM_PlanRandomGoal);

void BM_PlanRandomGoalSeeded(benchmark::State& run) {
    platform::SeededRandom random;
    planWholeDay(run, random, morning);
}
BENCHMARK(BM_PlanRandomGoalSeeded);

// The rare day with a clock change resolves every minute through the calendar.
void BM_PlanRandomGoalOnAClockChangeDay(benchmark::State& run) {
    SystemRandom random;
    planWholeDay(run, random, 796'435'200.0);  // 2026-03-29 01:00 in Berlin, which springs forward
}
BENCHMARK(BM_PlanRandomGoalOnAClockChangeDay);

// A tick that finds nothing to do over a history of 100,000 reminders: no input, nothing due,
// every daily goal planned ahead, so nothing is saved.
void BM_IdleTick(benchmark::State& run) {
    OrvaneState state;
    state.goals = otherGoals();
    for (auto& goal : state.goals) {
        for (auto& due : goal.due)
            due += 86400.0 * 30;
    }
    const Goal& sample = state.goals[0];
    for (int i = 0; i < 100'000; ++i) {
        Occurrence entry{sample.id.text() + "-" + std::to_string(700'000'000 + 60 * i),
                         sample.id,
                         sample.title,
                         morning - 60.0 * (100'000 - i),
                         true,
                         i % 3 == 0,
                         std::nullopt};
        state.history.push_back(std::move(entry));
    }

    platform::FakeFiles files;
    const auto path = files.home / "Orvane" / "orvane.json";
    (void)files.createFolders(path.parent_path());
    (void)files.writeAtomically(path, SaveFile::encode(state).value());
    platform::FakeClock clock;
    clock.wallClock = morning;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    input.idleSeconds = 1000;
    platform::FakeApplications applications;
    for (int i = 0; i < 12; ++i) {
        platform::RunningApp app;
        app.processId = 100 + i;
        app.localizedName = std::string(i % 2 ? "Files " : "terminal ") + std::to_string(i);
        app.desktopId = "app" + std::to_string(i);
        applications.apps.push_back(app);
    }
    PinnedCalendar calendar("Europe/Berlin");
    platform::SeededRandom random;
    OrvaneStore store(StoreServices{files, clock, timers, notifications, input, applications,
                                    &calendar, &random});
    const int writes = files.writes;
    for (auto _ : run) {
        clock.advance(5);
        store.tick();
    }
    if (files.writes != writes || store.state()->history.size() != 100'000)
        run.SkipWithError("the idle tick saved");
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

// The cost of reading the zone's offset at an instant, across a year of hours: the calendar's
// lookup in the zone file's changes, and ICU's in its own copy of the rules, for comparison.
void BM_ZoneOffsetCalendar(benchmark::State& run) {
    const Calendar calendar("Europe/Berlin");
    int hour = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(calendar.minuteOfDay(morning + 3600.0 * hour));
        hour = (hour + 1) % 8760;
    }
}
BENCHMARK(BM_ZoneOffsetCalendar);

void BM_ZoneOffsetIcu(benchmark::State& run) {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Europe/Berlin"));
    int hour = 0;
    for (auto _ : run) {
        UErrorCode status = U_ZERO_ERROR;
        std::int32_t raw = 0;
        std::int32_t dst = 0;
        zone->getOffset((toUnixSeconds(morning) + 3600.0 * hour) * 1000.0, false, raw, dst, status);
        benchmark::DoNotOptimize(raw + dst);
        hour = (hour + 1) % 8760;
    }
}
BENCHMARK(BM_ZoneOffsetIcu);

// Resolving a wall time to its instant, as every candidate minute on a clock-change day does.
void BM_WallTimeCalendar(benchmark::State& run) {
    const Calendar calendar("Europe/Berlin");
    int minute = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(calendar.at(morning, minute / 60, minute % 60));
        minute = (minute + 1) % 1440;
    }
}
BENCHMARK(BM_WallTimeCalendar);

void BM_HostCalendar(benchmark::State& run) {
    HostCalendar host;
    for (auto _ : run)
        benchmark::DoNotOptimize(&host.current());
}
BENCHMARK(BM_HostCalendar);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
