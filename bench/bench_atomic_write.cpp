// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one save's file work: the whole file written to a fresh temporary file, synced,
// renamed over the old one and the folder synced. Sizes: a new user's file, a year's history,
// several years'.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/posix/posix_files.h"

namespace {

void atomicWrite(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "orvane-bench.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    orvane::platform::PosixFiles files("", "");
    const std::filesystem::path save = std::filesystem::path(folder) / "orvane.json";
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        if (!files.writeAtomically(save, bytes))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(folder);
}
BENCHMARK(atomicWrite)->Arg(2'000)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
