// SPDX-License-Identifier: GPL-3.0-or-later
// The save file's cost as the history grows: reading it at start, writing it after every change,
// the copy every operation takes before changing the state, the destruction of the state a save
// replaces, a whole save (encode plus atomic write with fsync), and a store's save with and
// without the day's backup.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "core/save_file.h"
#include "core/store.h"
#include "platform/fake/fakes.h"
#include "platform/posix/posix_files.h"

namespace orvane {
namespace {

constexpr std::array<const char*, 5> titles{"Drink a glass water", "Stretch for a minute",
                                            "Look out the window", "Stand up and walk",
                                            "Breathe in slowly"};

Uuid goalId(std::size_t index) {
    std::array<std::uint8_t, 16> bytes{0x0F, 0x2A, 0x6B, 0x1C, 0x3D, 0x4E, 0x4F, 0x50,
                                       0x8A, 0x9B, 0xCC, 0xDD, 0xEE, 0xFF, 0x00, 0x11};
    bytes[15] = static_cast<std::uint8_t>(index);
    return Uuid(bytes);
}

Occurrence entry(std::size_t i) {
    const std::size_t goal = i % titles.size();
    const Instant due = 788'918'400.0 + 600.0 * static_cast<double>(i);
    Occurrence occurrence;
    occurrence.goalID = goalId(goal);
    occurrence.id = occurrence.goalID.text() + "-" +
                    std::to_string(static_cast<std::int64_t>(toUnixSeconds(due)));
    occurrence.title = titles[goal];
    occurrence.due = due;
    occurrence.notified = true;
    occurrence.claimed = i % 3 != 0;
    if (occurrence.claimed)
        occurrence.awardedCents = 500;
    return occurrence;
}

OrvaneState stateWith(std::size_t entries) {
    OrvaneState state;
    for (std::size_t g = 0; g < titles.size(); ++g) {
        Goal goal;
        goal.id = goalId(g);
        goal.title = titles[g];
        goal.daily = true;
        goal.fixed = g % 2 == 0;
        goal.start = 540;
        goal.end = 1020;
        goal.count = 3;
        goal.times = {600, 780, 960};
        goal.due = {788'918'400.0, 788'922'000.0, 788'925'600.0};
        state.goals.push_back(goal);
    }
    for (const char* name : {"Work", "Media", "Sites"}) {
        Group group;
        group.name = name;
        group.items = {"/usr/share/applications/firefox.desktop", "/home/user/Documents",
                       "https://example.org"};
        state.groups.push_back(group);
    }
    for (std::size_t i = 0; i < entries; ++i)
        state.history.push_back(entry(i));
    state.cents = 123'456;
    state.activeSeconds = 97.5;
    state.owned = {"mouse", "cat", "owl"};
    state.names = {{"cat", "Tom"}};
    state.snacks = {{"cat", 4}};
    return state;
}

std::string fileWith(std::size_t entries) {
    return SaveFile::encode(stateWith(entries)).value();
}

void historySizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
}

// From a string_view: the parser copies the bytes into its own padded buffer.
void decodeCopying(benchmark::State& state) {
    const std::string file = fileWith(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto decoded = std::make_unique<platform::Result<OrvaneState>>(
            SaveFile::decode(std::string_view(file)));
        if (!*decoded)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded);
        state.PauseTiming();  // destroying the state is measured below
        decoded.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(decodeCopying)->Apply(historySizes);

// From a string with 64 spare bytes of capacity: parsed in place.
void decodeInPlace(benchmark::State& state) {
    std::string file = fileWith(static_cast<std::size_t>(state.range(0)));
    file.reserve(file.size() + 64);
    for (auto _ : state) {
        auto decoded = std::make_unique<platform::Result<OrvaneState>>(SaveFile::decode(file));
        if (!*decoded)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded);
        state.PauseTiming();  // destroying the state is measured below
        decoded.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(decodeInPlace)->Apply(historySizes);

void encode(benchmark::State& state) {
    const OrvaneState saved = stateWith(static_cast<std::size_t>(state.range(0)));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        auto encoded = SaveFile::encode(saved);
        if (!encoded)
            state.SkipWithError("encode failed");
        bytes += static_cast<std::int64_t>(encoded.value().size());
        benchmark::DoNotOptimize(encoded);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(encode)->Apply(historySizes);

// What every operation does first: copy the state, change one history entry, append one. The
// copy is destroyed outside the timed part.
void copyAndChange(benchmark::State& state) {
    const OrvaneState current = stateWith(100'000);
    std::size_t i = 0;
    for (auto _ : state) {
        auto copy = std::make_unique<OrvaneState>(current);
        copy->history.mutableAt(i % copy->history.size()).claimed = true;
        copy->history.push_back(entry(100'000));
        benchmark::DoNotOptimize(copy);
        i += 7919;
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(copyAndChange)->Unit(benchmark::kMicrosecond);

// What a successful save does last: the new state replaces the old one, which shares all chunks
// but the changed and the last, and the old one is destroyed.
void destroyReplaced(benchmark::State& state) {
    OrvaneState current = stateWith(100'000);
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OrvaneState next = current;
        next.history.mutableAt(i % next.history.size()).claimed = true;
        next.history.push_back(entry(i));
        i += 7919;
        state.ResumeTiming();
        current = std::move(next);
    }
}
BENCHMARK(destroyReplaced)->Unit(benchmark::kMicrosecond);

// A whole save as the store does it: encode, then write to a temporary file, fsync it, rename it
// over the save file and fsync the folder.
void fullSave(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "orvane-bench.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    platform::PosixFiles files("", "");
    const std::filesystem::path path = std::filesystem::path(folder) / "orvane.json";
    const OrvaneState saved = stateWith(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto encoded = SaveFile::encode(saved);
        if (!encoded || !files.writeAtomically(path, encoded.value()))
            state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(fullSave)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A save through the store, with its daily backup (1: every save is the first of a new day, so
// the old file is checked, kept as the day's backup and the eighth-newest removed) or without it
// (0: the day has its backup already).
void storeSave(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "orvane-bench.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    platform::PosixFiles files(folder, "");
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    PinnedCalendar calendar("UTC");
    StoreServices services{files, clock, timers, notifications, input, applications};
    services.calendars = &calendar;
    const bool newDay = state.range(1) != 0;
    {
        OrvaneStore store(services);
        OrvaneState saved = stateWith(static_cast<std::size_t>(state.range(0)));
        if (!store.save(saved)) {
            state.SkipWithError("save failed");
            return;
        }
        for (auto _ : state) {
            if (newDay)
                clock.wallClock += 86'400;
            saved.cents = (saved.cents + 1) % 1000;
            if (!store.save(saved))
                state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(storeSave)
    ->ArgNames({"entries", "backup"})
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
