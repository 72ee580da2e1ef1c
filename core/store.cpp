// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store.h"

#include <algorithm>

#include "core/coin_economy.h"
#include "core/save_file.h"

namespace orvane {

OrvaneStore::OrvaneStore(StoreServices services)
    : services_(services),
      url_(services.files.dataHome() / "Orvane" / "orvane.json"),
      now_(services.clock.now()),
      lastTick_(now_.get()),
      lastUptime_(services.clock.uptime()) {
    if (!load())
        return;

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

bool OrvaneStore::load() {
    if (services_.soleWriter)
        services_.files.removeLeftovers(url_);
    if (!services_.files.exists(url_))
        return true;
    auto bytes = services_.files.readAll(url_);
    if (bytes) {
        auto decoded = SaveFile::decode(bytes.value());
        if (decoded) {
            state_.set(std::move(decoded).value());
            return true;
        }
        readProblem_ = decoded.error().description;
    } else {
        readProblem_ = bytes.error().description;
    }
    // The file is the user's data: never touch it again this run, however it failed.
    saveBlocked_ = true;
    error_.set(readFailure);
    return false;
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
    if (auto written = services_.files.writeAtomically(url_, bytes.value()); !written) {
        return fail(written.error());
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
