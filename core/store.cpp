// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store.h"

#include <algorithm>
#include <limits>

#include "core/backups.h"
#include "core/coin_economy.h"
#include "core/save_file.h"

namespace orvane {

OrvaneStore::OrvaneStore(StoreServices services)
    : services_(services),
      url_(savePath(services.files)),
      now_(services.clock.now()),
      lastTick_(now_.get()),
      lastUptime_(services.clock.uptime()) {
    if (load())
        start();
}

void OrvaneStore::start() {
    // Values no Orvane writes: a wallet out of its limits, and negative active time, which the
    // tick would have to earn back before it paid again.
    if (state_->cents != CoinEconomy::clamped(state_->cents) || state_->activeSeconds < 0) {
        OrvaneState repaired = state_.get();
        repaired.cents = CoinEconomy::clamped(repaired.cents);
        repaired.activeSeconds = std::max(repaired.activeSeconds, 0.0);
        save(std::move(repaired));
    }
    services_.notifications.requestPermission();
    tick();
    timer_ = services_.timers.repeat(tickInterval, [this] { tick(); });
}

OrvaneStore::~OrvaneStore() = default;

Backups OrvaneStore::backups() const {
    return Backups(services_.files, url_);
}

bool OrvaneStore::load() {
    if (services_.soleWriter)
        services_.files.removeLeftovers(url_);
    if (!services_.files.exists(url_))
        return true;
    auto bytes = services_.files.readAll(url_);
    if (bytes) {
        auto decoded = SaveFile::decode(bytes.value());
        if (decoded) {
            known_ = services_.files.stamp(url_);
            state_.set(std::move(decoded).value());
            return true;
        }
        readProblem_ = decoded.error().description;
    } else {
        readProblem_ = bytes.error().description;
    }
    // The file is the user's data: never touch it again this run, however it failed, unless the
    // user has a backup put in its place.
    saveBlocked_ = true;
    restorable_ = backups().newestReadable();
    error_.set(readFailure);
    return false;
}

bool OrvaneStore::restoreBackup() {
    if (!saveBlocked_ || !restorable_)
        return false;
    const Instant now = services_.clock.now();
    auto restored = backups().restore(*restorable_, now, calendar());
    if (!restored) {
        error_.set(restoreFailurePrefix + restored.error().description);
        return false;
    }
    saveBlocked_ = false;
    readProblem_.clear();
    restorable_.reset();
    known_ = services_.files.stamp(url_);
    // Today's backup would only be the restored file again, under a newer date.
    backupDay_ = calendar().dayNumber(now);
    lastTick_ = now;
    lastUptime_ = services_.clock.uptime();
    state_.set(std::move(restored).value());
    error_.set("");
    start();
    return true;
}

bool OrvaneStore::save(OrvaneState copy) {
    if (saveBlocked_)
        return false;

    auto fail = [this](const platform::Error& error) {
        error_.set(saveFailurePrefix + error.description);
        return false;
    };
    if (auto created = services_.files.createFolders(url_.parent_path()); !created) {
        return fail(created.error());
    }
    copy.cents = CoinEconomy::clamped(copy.cents);
    auto bytes = SaveFile::encode(copy);
    if (!bytes)
        return fail(bytes.error());
    // The file about to be replaced is the day's backup when this is the day's first save.
    const std::int64_t today = calendar().dayNumber(services_.clock.now());
    const bool firstToday =
        today != std::numeric_limits<std::int64_t>::min() && backupDay_ != today;
    const BackupDate date = BackupDate::fromDayNumber(today);
    const bool kept = firstToday && backups().keep(date, known_);
    if (auto written = services_.files.writeAtomically(url_, bytes.value()); !written) {
        if (kept)
            backups().discard(date);
        return fail(written.error());
    }
    known_ = services_.files.stamp(url_);
    if (firstToday) {
        backupDay_ = today;
        // Also when none was made today: a run that died before its pruning left one too many.
        backups().prune();
    }
    state_.set(std::move(copy));
    return true;
}

std::string OrvaneStore::shownError(const std::string& error) const {
    if (!saveBlocked_ || error != readFailure || readProblem_.empty())
        return error;
    return error + "\n" + readProblem_;
}

std::string OrvaneStore::coins() const {
    return CoinEconomy::coins(state_->cents);
}

bool OrvaneStore::walletFull() const {
    return state_->cents >= CoinEconomy::maxCents;
}

}  // namespace orvane
