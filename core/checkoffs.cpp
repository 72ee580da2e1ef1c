// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <optional>

#include "core/coin_economy.h"
#include "core/store.h"

namespace orvane {

// Pays out due history entries and manages the list of reminder popups. A claim edits a copy of
// the state and hands it to save, while the popup methods change reminderPopups_ directly, which
// notifies its observers without a save. Dismissing a popup therefore leaves the history entry as
// it was.
void OrvaneStore::claim(const std::string& id) {
    const Instant now = services_.clock.now();
    std::optional<std::size_t> found;
    const auto& history = state_->history;
    for (std::size_t i = 0; i < history.size(); ++i) {
        const Occurrence& entry = history[i];
        // A claimed entry no longer matches, so repeating a claim cannot pay for the same entry
        // again.
        if (entry.id == id && !entry.claimed && entry.due <= now) {
            found = i;
            break;
        }
    }
    if (!found)
        return;

    OrvaneState copy = state_.get();
    // credit stops at maxCents: at 999,850 cents a reward of 100 would add only 50. The entry
    // records that amount, not claimReward.
    const std::int64_t paid = CoinEconomy::credit(claimReward, copy);
    Occurrence& entry = copy.history.mutableAt(*found);
    entry.claimed = true;
    entry.awardedCents = paid;
    save(std::move(copy));
}

void OrvaneStore::dismissReminderPopup(const std::string& id) {
    reminderPopups_.update([&](std::vector<Occurrence>& popups) {
        std::erase_if(popups, [&](const Occurrence& popup) { return popup.id == id; });
    });
}

void OrvaneStore::dismissReminderPopups() {
    reminderPopups_.set({});
}

void OrvaneStore::showReminderPreview() {
    Uuid goalID = Uuid::random();
    // A random identifier all but never meets a goal's, but "belongs to no goal" is cheap to keep.
    while (std::any_of(state_->goals.begin(), state_->goals.end(),
                       [&](const Goal& goal) { return goal.id == goalID; }))
        goalID = Uuid::random();
    // The preview enters only the popup list, not history, so dueCount does not see it.
    Occurrence preview{"preview-" + Uuid::random().text(),
                       goalID,
                       previewTitle,
                       services_.clock.now(),
                       true,
                       false,
                       std::nullopt};
    reminderPopups_.update(
        [&](std::vector<Occurrence>& popups) { popups.push_back(std::move(preview)); });
}

}  // namespace orvane
