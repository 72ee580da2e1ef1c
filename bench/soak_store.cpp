// SPDX-License-Identifier: GPL-3.0-or-later
// soak_store [--days N] [--ticks-per-hour N] [--data DIR]
//
// Drives one store through simulated working days in one process, for a leak checker to watch
// (bench/soak runs it under valgrind). Each day the computer is on for ten hours; while it is,
// the store ticks every 5 seconds, in one-minute bursts spread evenly over each hour (720 ticks an
// hour is every 5 seconds without a break). Lunch is an hour without input. Goals daily and not,
// check-offs, dismissed popups, pets, a command and the odd failed save come and go on the way.
// The save file is real (PosixFiles in DIR, default a fresh folder under /dev/shm or /tmp), and so
// are the host's calendar and the random source; the clock, timers, input, notifications and
// running applications are fakes. Exits 1 when a promise of the store is broken.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/calendar.h"
#include "core/coin_economy.h"
#include "core/save_file.h"
#include "core/store.h"
#include "features/commands.h"
#include "features/pets.h"
#include "platform/fake/fakes.h"
#include "platform/posix/posix_files.h"
#include "tests/core/wall_time.h"

namespace orvane {
namespace {

// Replays working days against one store and checks its promises after each tick. main() turns the
// flags into Options, hands them to a Soak, prints the Figures that run() returns and makes the
// exit status from the broken count. Time moves only through tick(), which sets the fake clock and
// idle time before firing the timers, so whatever runs later in runDay() sees the time of the
// latest tick. A broken promise is counted by expect() and the run goes on, so one run can report
// several.
constexpr double tickSeconds = 5;
constexpr int burstTicks = 12;  // one minute
constexpr int firstHour = 8;
constexpr int hoursOn = 10;
constexpr int lunchHour = 12;

struct Options {
    int days = 30;
    int ticksPerHour = 720;
    std::string data;
};

// Totals over the whole run. `claims` counts calls to claim() whatever came of them, and `ticks`
// includes the two that failOneSave() adds.
struct Figures {
    long ticks = 0;
    long failedSaves = 0;
    long claims = 0;
    long announced = 0;
    int broken = 0;
};

Goal fixedGoal(std::string title, std::vector<std::int64_t> times, bool daily) {
    Goal goal;
    goal.title = std::move(title);
    goal.fixed = true;
    goal.daily = daily;
    goal.times = std::move(times);
    return goal;
}

Goal randomGoal(std::string title, std::int64_t start, std::int64_t end, std::int64_t count,
                bool daily) {
    Goal goal;
    goal.title = std::move(title);
    goal.daily = daily;
    goal.start = start;
    goal.end = end;
    goal.count = count;
    return goal;
}

class Soak {
  public:
    explicit Soak(const Options& options)
        : options_(options), files_(options.data, "/nonexistent") {
        // Spring forward falls inside the first month.
        clock_.wallClock = testing::wall("2025-03-17 07:55 +01:00");
        applications_.apps = {app(101, "Firefox"), app(102, "Terminal")};
        // Built only after the clock and the application list are filled, so the store never sees
        // them unset.
        store_ = std::make_unique<OrvaneStore>(
            StoreServices{files_, clock_, timers_, notifications_, input_, applications_});
    }

    Figures run() {
        store_->addGoal(randomGoal("Stretch", 540, 1020, 3, true));
        store_->addGoal(fixedGoal("Pills", {480, 1200}, true));
        store_->addGoal(randomGoal("Water", 600, 960, 2, true));
        store_->addGoal(fixedGoal("Call home", {1100}, false));
        expect(store_->error().get().empty(), "the first goals were refused");

        // Midnight moves on by calendar days and not by 86,400 seconds, so a day of 23 or 25 hours
        // still starts at its own midnight and the hours in runDay() stay on the wall clock.
        Instant day = *store_->calendar().startOfDay(clock_.wallClock);
        for (int d = 0; d < options_.days; ++d) {
            runDay(d, day);
            day = *store_->calendar().addDays(day, 1);
        }
        // A change that reached the state but not the disk shows up here, since the file is
        // decoded afresh and compared with the state as a whole.
        auto saved = SaveFile::decode(saveFileBytes());
        expect(saved.ok() && saved.value() == store_->state().get(),
               "the save file differs from the state");
        return figures_;
    }

  private:
    static platform::RunningApp app(std::int64_t pid, std::string name) {
        platform::RunningApp running;
        running.processId = pid;
        running.localizedName = std::move(name);
        running.desktopId = running.localizedName;
        return running;
    }

    // A file that cannot be read gives an empty string, so a failed read shows up in the callers
    // as a difference in content.
    std::string saveFileBytes() const {
        auto bytes = files_.readAll(store_->saveFilePath());
        return bytes ? std::move(bytes).value() : std::string();
    }

    // Days count from 0: the one-off errands come on days 1, 6, 11 and so on, and a run needs at
    // least 14 days to reach both the removal on day 12 and the new goal on day 13.
    void runDay(int d, Instant midnight) {
        if (d % 5 == 1)
            store_->addGoal(fixedGoal("Errand " + std::to_string(d), {840}, false));
        if (d == 12)
            removeGoal("Water");
        if (d == 13)
            store_->addGoal(randomGoal("Walk", 720, 1020, 1, true));
        // A fresh process id each day with one of three recurring names; it is taken off again at
        // the day's end, so the list does not grow with the run.
        applications_.apps.push_back(app(200 + d, "Editor " + std::to_string(d % 3)));

        // 720 ticks an hour make 60 bursts 60 seconds apart, which leaves no gap; 120 make 10
        // bursts 360 seconds apart, each ticking for its first minute.
        const int bursts = std::max(1, options_.ticksPerHour / burstTicks);
        const double spacing = 3600.0 / bursts;
        for (int hour = firstHour; hour < firstHour + hoursOn; ++hour) {
            const auto start = store_->calendar().wallMinute(midnight, hour * 60);
            // wallMinute() gives nothing for a minute the clock skips, and then the whole hour is
            // passed over.
            if (!start)
                continue;
            for (int b = 0; b < bursts; ++b) {
                const Instant burst = *start + b * spacing;
                for (int t = 0; t < burstTicks; ++t) {
                    const bool away = hour == lunchHour;
                    // Outside lunch the idle time varies but stays under a minute: 0, 7, 14 up to
                    // 56 at t = 8, then 3, 10 and 17.
                    tick(burst + t * tickSeconds, away ? 900 : (t * 7) % 60);
                }
                // Days 3, 10, 17 and so on, once each, straight after the first minute of lunch.
                if (hour == lunchHour && b == 0 && d % 7 == 3)
                    failOneSave(burst + burstTicks * tickSeconds);
            }
            if (hour % 2 == 1)
                claimTheLatest();
        }

        pets::feed(*store_);
        // At most one pet a day, the first in the list that is not owned and leaves at least 500
        // cents: a price of 1000 needs 1500 in the wallet.
        for (const Pet& pet : Pet::all) {
            if (!pets::owned(store_->state().get(), pet) &&
                store_->state()->cents >= pet.price + 500) {
                pets::buy(*store_, pet);
                pets::rename(*store_, pet, "Soak " + std::to_string(d));
                break;
            }
        }
        const std::string status = commands::runCommand(*store_, "status");
        expect(!status.empty(), "status gave no answer");

        // Nothing due by the day's last tick is left unannounced.
        store_->state()->history.forEach([&](const Occurrence& entry) {
            expect(entry.notified || entry.due > clock_.wallClock, "a due reminder was missed");
        });
        store_->dismissReminderPopups();
        applications_.apps.pop_back();
        // Added up before clearing, so the total survives while the fake's list starts each day
        // empty.
        figures_.announced += static_cast<long>(notifications_.posted.size());
        notifications_.posted.clear();
        store_->error().set("");
    }

    // Up time moves by the same step as the wall clock, gaps between bursts and nights included.
    // Both clocks and the idle time must be set before fireAll(), because the store reads them
    // while its timers run.
    void tick(Instant at, double idle) {
        const double step = at - clock_.wallClock;
        clock_.wallClock = at;
        clock_.upSeconds += step;
        input_.idleSeconds = idle;
        timers_.fireAll();
        ++figures_.ticks;
        const OrvaneState& s = store_->state().get();
        // Shows that the store's own timer fired and read the new time; without it the checks
        // below could pass on a state that no longer moves.
        expect(store_->now().get() == at, "a tick did not run");
        expect(s.cents >= 0 && s.cents <= CoinEconomy::maxCents, "the wallet left its limits");
        expect(s.activeSeconds >= 0 && s.activeSeconds < OrvaneStore::secondsPerCoin,
               "banked active time out of range");
    }

    // A folder where the save file is, for one tick: the save fails and the state stays.
    void failOneSave(Instant at) {
        // This tick still finds the real file in place, so the bytes read next include whatever it
        // saved. It is also the first of the two ticks with input that the failing save needs.
        tick(at, 0);
        const auto file = store_->saveFilePath();
        const std::string before = saveFileBytes();
        // Errors here need no check of their own: if the file is not moved or the folder not made,
        // the save goes through and the expectation below reports it.
        std::error_code ignored;
        std::filesystem::rename(file, file.string() + ".aside", ignored);
        std::filesystem::create_directory(file, ignored);
        const OrvaneState kept = store_->state().get();
        // Emptied first, so that the prefix looked for below can only come from the next tick.
        store_->error().set("");
        // Two ticks with input in a row bank active time, so this one saves.
        tick(at + tickSeconds, 0);
        const bool failed = store_->error().get().starts_with(OrvaneStore::saveFailurePrefix);
        figures_.failedSaves += failed ? 1 : 0;
        expect(failed, "a save onto a folder did not fail");
        expect(store_->state().get() == kept, "a failed save changed the state");
        // Removes the folder only if it is empty. If something was left inside, the rename back
        // fails and the comparison of bytes reports it.
        std::filesystem::remove(file, ignored);
        std::filesystem::rename(file.string() + ".aside", file, ignored);
        expect(saveFileBytes() == before, "a failed save touched the file");
        store_->error().set("");
    }

    // Ids are gathered first and claimed afterwards, so the history is not changed while forEach()
    // walks it.
    void claimTheLatest() {
        std::vector<std::string> due;
        store_->state()->history.forEach([&](const Occurrence& entry) {
            if (!entry.claimed && entry.due <= clock_.wallClock)
                due.push_back(entry.id);
        });
        // The last two in the history's order: of five due entries those at 3 and 4, of one or two
        // all of them. The test on the size keeps the unsigned subtraction from wrapping.
        for (std::size_t i = due.size() > 2 ? due.size() - 2 : 0; i < due.size(); ++i) {
            store_->claim(due[i]);
            ++figures_.claims;
        }
    }

    // Returns right after the removal, because the loop and `goal` refer to the list that has just
    // changed. An unknown title does nothing.
    void removeGoal(std::string_view title) {
        for (const Goal& goal : store_->state()->goals) {
            if (goal.title == title) {
                store_->removeGoal(goal.id);
                return;
            }
        }
    }

    // Every failure is counted, but only the first 20 are printed, so a promise broken on each
    // tick does not flood the output.
    void expect(bool holds, const char* what) {
        if (holds)
            return;
        if (figures_.broken++ < 20)
            std::fprintf(stderr, "soak_store: %s (tick %ld)\n", what, figures_.ticks);
    }

    Options options_;
    platform::PosixFiles files_;
    platform::FakeClock clock_;
    platform::FakeTimers timers_;
    platform::FakeNotifications notifications_;
    platform::FakeInput input_;
    platform::FakeApplications applications_;
    Figures figures_;
    std::unique_ptr<OrvaneStore> store_;  // last: gone before the services it uses
};

// Flags come in pairs with their values, so a flag at the end without one is refused. atoi() gives
// 0 for text that is no number, which the ranges below turn away.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (flag == "--days")
            options.days = std::atoi(value);
        else if (flag == "--ticks-per-hour")
            options.ticksPerHour = std::atoi(value);
        else if (flag == "--data")
            options.data = value;
        else
            return false;
    }
    // Only multiples of 12 fill whole bursts: 100 would give 8 bursts and so 96 ticks, not the
    // number asked for.
    return options.days > 0 && options.ticksPerHour >= burstTicks && options.ticksPerHour <= 720 &&
           options.ticksPerHour % burstTicks == 0;
}

// mkdtemp() writes the final name into `pattern` itself. An empty result means that no folder
// could be made, and main() stops on it.
std::string freshFolder() {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/orvane-soak.XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    orvane::Options options;
    if (!orvane::parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: soak_store [--days N] [--ticks-per-hour N (12 to 720, a multiple of "
                     "12)] [--data DIR]\n");
        return 2;
    }
    // Noted before the path is filled in, since only a folder made here may be deleted at the end;
    // one given with --data stays.
    const bool ownFolder = options.data.empty();
    if (ownFolder)
        options.data = orvane::freshFolder();
    if (options.data.empty() || options.data.front() != '/') {
        std::fprintf(stderr, "soak_store: no absolute data folder\n");
        return 2;
    }

    orvane::Figures figures;
    {
        // The inner block destroys the store and its file access before the folder under them is
        // removed.
        orvane::Soak soak(options);
        figures = soak.run();
    }
    std::printf(
        "soak_store: %d days, %d ticks an hour: %ld ticks, %ld reminders announced, %ld check-offs "
        "tried, %ld failed saves, %d broken promises\n",
        options.days, options.ticksPerHour, figures.ticks, figures.announced, figures.claims,
        figures.failedSaves, figures.broken);
    if (ownFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(options.data, ignored);
    }
    return figures.broken == 0 ? 0 : 1;
}
