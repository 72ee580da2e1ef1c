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
#include <vector>

#include "core/backups.h"
#include "core/save_file.h"
#include "core/store.h"
#include "platform/fake/fakes.h"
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

constexpr std::string_view damageMark = "{\"damaged\": ";

// Over and over, one day after the other: the save file is damaged from outside, the newest
// backup restored in its place, and a store makes the day's first save, with its backup. Until
// killed; exits 1 when a step fails.
[[noreturn]] void damageRestoreAndSaveFrom(std::int64_t first, const std::filesystem::path& data) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    platform::PosixFiles files(data.string(), "");
    const auto save = OrvaneStore::savePath(files);
    PinnedCalendar calendar("UTC");
    for (std::int64_t n = first; n < first + 100'000; ++n) {
        const Instant day = 788'918'400.0 + static_cast<double>(n) * 86'400;
        if (!files.writeAtomically(save, std::string(damageMark) + std::to_string(n)))
            ::_exit(1);
        Backups backups(files, save);
        const auto newest = backups.newestReadable();
        if (!newest || !backups.restore(*newest, day, calendar.current()))
            ::_exit(1);
        platform::FakeClock clock;
        clock.wallClock = day + 3600;
        platform::FakeTimers timers;
        platform::FakeNotifications notifications;
        platform::FakeInput input;
        platform::FakeApplications applications;
        StoreServices services{files, clock, timers, notifications, input, applications};
        services.calendars = &calendar;
        OrvaneStore store(services);
        if (store.saveBlocked() || !store.save(stateNumber(n)))
            ::_exit(1);
    }
    ::_exit(0);
}

// Killed at any moment of a backup or a restore, the user's data is somewhere whole: the save
// file reads, or the damaged file is under its own name or its damaged one; never neither. And
// every backup there is reads.
TEST(CrashSafety, KilledBackupOrRestoreLeavesTheSaveOrTheDamagedFile) {
    testing::TempFolder folder;
    const auto data = folder / "data";
    platform::PosixFiles files(data.string(), "");
    const auto save = OrvaneStore::savePath(files);
    Backups backups(files, save);
    ASSERT_TRUE(files.createFolders(backups.folder()));
    ASSERT_TRUE(files.writeAtomically(backups.pathOf({2025, 12, 31}),
                                      SaveFile::encode(stateNumber(0)).value()));
    // The user's data is there from the start, so a writer killed before its first step leaves
    // it as it was.
    ASSERT_TRUE(files.writeAtomically(save, SaveFile::encode(stateNumber(0)).value()));
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> delayMicroseconds(0, 12'000);

    std::int64_t next = 1;
    int restoredSaves = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            damageRestoreAndSaveFrom(next, data);
        const int pause = delayMicroseconds(random) + (round % 10 == 9 ? 100'000 : 0);
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "a step failed";

        // Every damaged file must still hold its damage; the newest day any trace names is where
        // the next writer goes on from, so that no damaged name comes twice.
        std::int64_t last = next - 1;
        bool damagedAside = false;
        const auto damageOf = [&](const std::string& bytes) {
            return static_cast<std::int64_t>(std::stoll(bytes.substr(damageMark.size())));
        };
        for (const auto& entry : std::filesystem::directory_iterator(save.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("orvane.damaged-"))
                continue;
            const auto bytes = files.readAll(entry.path());
            ASSERT_TRUE(bytes && bytes.value().starts_with(damageMark)) << name;
            last = std::max(last, damageOf(bytes.value()));
            damagedAside = true;
        }
        const auto bytes = files.readAll(save);
        const auto decoded =
            bytes ? SaveFile::decode(bytes.value()) : platform::Result<OrvaneState>(bytes.error());
        if (decoded) {
            ++restoredSaves;
            last = std::max(last, decoded.value().cents);
        } else if (bytes) {
            ASSERT_TRUE(bytes.value().starts_with(damageMark)) << "the save file is neither";
            last = std::max(last, damageOf(bytes.value()));
        } else {
            ASSERT_TRUE(damagedAside) << "no save file and no damaged one";
        }
        const auto dates = backups.list();
        ASSERT_FALSE(dates.empty());
        for (const BackupDate date : dates) {
            const auto kept = files.readAll(backups.pathOf(date));
            ASSERT_TRUE(kept && SaveFile::decode(kept.value())) << date.text() << " is unreadable";
        }
        next = last + 1;
    }
    EXPECT_GT(restoredSaves, 20) << "too few rounds ended with a readable save to show anything";
}

}  // namespace
}  // namespace orvane
