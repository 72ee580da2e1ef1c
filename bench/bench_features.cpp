// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>

#include "core/store.h"
#include "features/commands.h"
#include "features/pets.h"
#include "features/text.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fakes.h"

namespace orvane {
namespace {

// Four emoji joined by three zero-width joiners: seven code points and 4 * 4 + 3 * 3 = 25 bytes in
// UTF-8, but one character to the reader.
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";

// One command with a full log: the echo, the answer and the cut back to the last 8,000
// characters, which happens at every Return in the command center.
void commandWithAFullLog(benchmark::State& run, const std::string& typed) {
    // The fakes are declared before the store and the console, so they are destroyed after both.
    platform::FakeFiles files;
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    OrvaneStore store(StoreServices{files, clock, timers, notifications, input, applications});
    commands::CommandConsole console(store);
    // Fills the log untimed, so that every timed command meets a full one. This ends only because
    // each command lengthens the output; one that added nothing would loop forever.
    while (text::characterCount(console.output()) < commands::CommandConsole::logLimit) {
        console.setCommand(typed);
        console.execute();
    }
    for (auto _ : run) {
        console.setCommand(typed);
        console.execute();
        benchmark::DoNotOptimize(console.output().data());
    }
}

void BM_CommandPlainText(benchmark::State& run) {
    commandWithAFullLog(run, "status");
}
BENCHMARK(BM_CommandPlainText);

void BM_CommandEmojiText(benchmark::State& run) {
    // Two families and a flag made of two regional indicators: 25 + 25 + 8 = 58 bytes that read as
    // three characters.
    commandWithAFullLog(run, family + family + "\U0001F1E9\U0001F1EA");
}
BENCHMARK(BM_CommandEmojiText);

void BM_KeptName(benchmark::State& run) {
    // The family comes 24th after the 23 letters, with spaces at both ends and more text behind
    // it.
    const std::string typed = "  abcdefghijklmnopqrstuvw" + family + " and more  ";
    for (auto _ : run)
        benchmark::DoNotOptimize(pets::keptName(typed));
}
BENCHMARK(BM_KeptName);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
