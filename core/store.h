// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/backups.h"
#include "core/calendar.h"
#include "core/instant.h"
#include "core/observable.h"
#include "core/random.h"
#include "core/records.h"
#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/notifications.h"
#include "platform/timer.h"

namespace orvane {

// The platform services the store works through; all outlive the store.
struct StoreServices {
    platform::Files& files;
    platform::Clock& clock;
    platform::Timers& timers;
    platform::Notifications& notifications;
    platform::Input& input;
    platform::Applications& applications;
    // The user's calendar and the planner's random source. When absent the store uses the
    // system's time zone and the kernel's CSPRNG; tests pin a zone and a seed.
    Calendars* calendars = nullptr;
    RandomSource* random = nullptr;
    // True when this run holds the session lock, so no other Orvane writes the save file: the
    // store then clears the writer's leftovers of runs that died while saving.
    bool soleWriter = false;
};

// The one central object: owns the persisted state, publishes it and a few transient values as
// observable properties, loads the save file when created and writes the whole state after every
// change.
//
// Every change of persisted data follows one path: copy state(), change the copy, save(copy).
// save() writes the file atomically and only then replaces state() and notifies, so a failed
// save leaves state() exactly as it was.
//
// Observation: each property is a Property<T>; subscribe() returns a Subscription that ends the
// connection when it is destroyed. Observers run synchronously on the main thread after every
// assignment, so a tick that changes only now() wakes only the observers of now().
class OrvaneStore {
  public:
    static constexpr const char* readFailure =
        "Could not read your save. The original is preserved; move it aside before saving again.";
    static constexpr const char* saveFailurePrefix = "Could not save: ";
    static constexpr const char* restoreFailurePrefix = "Could not restore the save: ";
    static constexpr double tickInterval = 5.0;
    static constexpr double idleLimit = 300.0;        // input younger than this is activity
    static constexpr double largestCountedGap = 7.5;  // a later tick counts no active time
    static constexpr double secondsPerCoin = 180.0;
    static constexpr std::int64_t centsPerActiveCoin = 100;
    static constexpr std::int64_t claimReward = 500;
    static constexpr const char* notificationTitle = "Pivlo";
    static constexpr const char* reminderSound = "message-new-instant";
    static constexpr const char* previewTitle = "This is a preview of your Pivlo reminder.";

    // Runs the start sequence: load (or block saving for good when the file exists but cannot be
    // read), repair the wallet, ask for notification permission, tick once, start the timer.
    explicit OrvaneStore(StoreServices services);
    OrvaneStore(const OrvaneStore&) = delete;
    OrvaneStore& operator=(const OrvaneStore&) = delete;
    OrvaneStore(OrvaneStore&&) = delete;
    OrvaneStore& operator=(OrvaneStore&&) = delete;
    ~OrvaneStore();

    const Property<OrvaneState>& state() const { return state_; }
    Property<std::string>& error() { return error_; }
    const Property<std::string>& error() const { return error_; }
    const Property<Instant>& now() const { return now_; }
    Property<std::string>& petMessage() { return petMessage_; }
    const Property<std::string>& petMessage() const { return petMessage_; }
    const Property<std::vector<platform::RunningApp>>& running() const { return running_; }
    const Property<std::vector<Occurrence>>& reminderPopups() const { return reminderPopups_; }

    // Writes the changed copy and, only when that succeeded, makes it the state. Returns false
    // (and says why in error(), unless saving is blocked) when nothing was written.
    bool save(OrvaneState copy);

    // The periodic step, run every tickInterval seconds and once at start.
    void tick();

    // Plans the goal's first reminders and adds it with them; error() says why when it cannot.
    void addGoal(Goal goal);
    // Removes the goal and its reminders still to come; the past ones stay in the history.
    void removeGoal(const Uuid& id);
    // Reminders due by now() (the last tick) that are not checked off.
    std::int64_t dueCount() const;

    // Checks off the first due, unclaimed history entry with this id and pays for it.
    void claim(const std::string& id);
    void dismissReminderPopup(const std::string& id);
    void dismissReminderPopups();
    // Shows a reminder popup that belongs to no goal and can never be claimed.
    void showReminderPreview();

    // The user's calendar as it is now; the planner screen turns its pickers into minutes of day
    // with it.
    const Calendar& calendar();

    // The wallet as coins with two decimals, and whether it has reached the limit.
    std::string coins() const;
    bool walletFull() const;

    // Where the save file of these files is: "Orvane/orvane.json" in the data folder.
    static std::filesystem::path savePath(const platform::Files& files) {
        return files.dataHome() / "Orvane" / "orvane.json";
    }
    const std::filesystem::path& saveFilePath() const { return url_; }
    bool saveBlocked() const { return saveBlocked_; }
    // Why the save file could not be read, as the reader found it ("history: entry 12: due: the
    // value is not a number"); empty unless saving is blocked.
    const std::string& readProblem() const { return readProblem_; }
    // An error line as the views show it: the read failure with the reader's reason on a second
    // line, any other text as it is.
    std::string shownError(const std::string& error) const;

    // The daily backups beside the save file.
    Backups backups() const;
    // While saving is blocked: the newest backup that reads, which restoreBackup() puts in the
    // damaged file's place.
    const std::optional<BackupDate>& restorableBackup() const { return restorable_; }
    // Moves the damaged save file aside, puts the backup in its place, loads it and runs as after
    // a normal start. On failure error() says what failed, and saving stays blocked.
    bool restoreBackup();

  private:
    bool load();
    // What the start sequence does once the state is loaded.
    void start();
    RandomSource& random();
    void replanDailyGoals(OrvaneState& copy, Instant now);

    StoreServices services_;
    std::filesystem::path url_;

    Property<OrvaneState> state_;
    Property<std::string> error_;
    Property<Instant> now_;
    Property<std::string> petMessage_;
    Property<std::vector<platform::RunningApp>> running_;
    Property<std::vector<Occurrence>> reminderPopups_;

    Instant lastTick_ = 0;
    double lastUptime_ = 0;
    bool lastActive_ = false;
    bool saveBlocked_ = false;
    std::string readProblem_;
    std::optional<BackupDate> restorable_;
    // The save file as this store last read or wrote it without error: while it still has this
    // stamp it needs no reading to be known readable.
    std::optional<platform::FileStamp> known_;
    // The day whose first save has been made (Calendar::dayNumber).
    std::optional<std::int64_t> backupDay_;

    // Made on first use when the services bring none.
    std::unique_ptr<Calendars> hostCalendar_;
    std::unique_ptr<RandomSource> systemRandom_;

    // Last, so it is destroyed first: no firing can reach a half-destroyed store.
    std::unique_ptr<platform::Timer> timer_;
};

}  // namespace orvane
