#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/instant.h"
#include "core/observable.h"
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
    static constexpr double tickInterval = 5.0;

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

    // The wallet as coins with two decimals, and whether it has reached the limit.
    std::string coins() const;
    bool walletFull() const;

    const std::filesystem::path& saveFilePath() const { return url_; }
    bool saveBlocked() const { return saveBlocked_; }

  private:
    bool load();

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

    // Last, so it is destroyed first: no firing can reach a half-destroyed store.
    std::unique_ptr<platform::Timer> timer_;
};

}  // namespace orvane
