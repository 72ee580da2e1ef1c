// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "core/save_file.h"
#include "platform/posix/posix_files.h"
#include "tests/posix/temp_folder.h"

namespace orvane {
namespace {

// The one state the writer saves for each n. The history's length jumps about with n, so a
// file mixing an old and a new state, or cut short, cannot decode to the state of its own n.
OrvaneState stateNumber(std::int64_t n) {
    const Uuid goal(std::array<std::uint8_t, 16>{0x6F, 0x72, 0x76, 0x61, 0x6E, 0x65, 0x40, 0x01,
                                                 0x80, 0, 0, 0, 0, 0, 0, 0x2A});
    OrvaneState state;
    state.cents = n;
    state.activeSeconds = static_cast<double>(n) * 3.5;
    const std::int64_t entries = (n * 7919) % 700;
    for (std::int64_t i = 0; i < entries; ++i) {
        Occurrence occurrence;
        occurrence.due = 788'918'400.0 + static_cast<double>(i) * 60.0;
        occurrence.goalID = goal;
        occurrence.id = goal.text() + "-" +
                        std::to_string(static_cast<std::int64_t>(toUnixSeconds(occurrence.due)));
        occurrence.title = "Stretch " + std::to_string(n);
        occurrence.notified = i % 2 == 0;
        occurrence.claimed = i % 3 == 0;
        if (occurrence.claimed)
            occurrence.awardedCents = 500;
        state.history.push_back(std::move(occurrence));
    }
    return state;
}

// Saves states first, first + 1, ... until killed. Exits 1 when a save fails.
[[noreturn]] void writeStatesFrom(std::int64_t first, const std::filesystem::path& save) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    platform::PosixFiles files("", "");
    for (std::int64_t n = first; n < first + 100'000; ++n) {
        auto bytes = SaveFile::encode(stateNumber(n));
        if (!bytes || !files.writeAtomically(save, bytes.value()))
            ::_exit(1);
    }
    ::_exit(0);
}

// A writer killed at any moment leaves the previous complete file or the new one, never a part.
TEST(CrashSafety, KilledWriterLeavesACompleteSaveFile) {
    ASSERT_TRUE(SaveFile::encode(stateNumber(1))) << "the save file's encoder is not there yet";
    testing::TempFolder folder;
    const auto save = folder / "orvane.json";
    platform::PosixFiles files("", "");
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayMicroseconds(0, 12'000);

    std::int64_t last = 0;  // the state the file held after the previous kill, 0 for none
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            writeStatesFrom(last + 1, save);
        // The moment of the kill is the point of this test: a real pause, not a fake clock. Every
        // tenth round the writer gets long enough to complete saves even on a slow (sanitized,
        // loaded) machine, so the file surely moves on and the test cannot pass vacuously.
        const int pause = delayMicroseconds(random) + (round % 10 == 9 ? 100'000 : 0);
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "a save failed";

        if (!files.exists(save)) {
            ASSERT_EQ(last, 0) << "the save file vanished";
            continue;
        }
        const auto bytes = files.readAll(save);
        ASSERT_TRUE(bytes) << bytes.error().description;
        const auto decoded = SaveFile::decode(bytes.value());
        ASSERT_TRUE(decoded) << decoded.error().description << " in " << bytes.value().size()
                             << " bytes";
        const std::int64_t n = decoded.value().cents;
        ASSERT_GE(n, last) << "an older state came back";
        ASSERT_TRUE(decoded.value() == stateNumber(n)) << "state " << n << " is mixed";
        last = n;
    }
    EXPECT_GT(last, 20) << "too few saves completed to show anything";
}

}  // namespace
}  // namespace orvane
