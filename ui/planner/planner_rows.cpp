// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/planner/planner_rows.h"

#include <algorithm>
#include <cstdio>

#include "core/coin_economy.h"
#include "core/store.h"

namespace orvane::planner {
namespace {

// Turns stored goals and occurrences into what the planner lists show, without touching widgets or
// the store's state. One group of functions selects: goals by kind, a goal's next reminder, and
// the history positions a list should show. rowLabel then words the trailing part of one such row
// from the clock and the wallet, using formatted for its amounts. formatted yields an empty string
// if snprintf fails and cuts text at 63 characters, the buffer less its terminator.
std::string formatted(const char* format, double value) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, value);
    return length < 0 ? std::string() : std::string(text, std::min<std::size_t>(length, 63));
}

}  // namespace

// The pointers lead into the caller's vector, so they hold only while that vector lives and is not
// resized or reassigned.
std::vector<const Goal*> goalsOf(const std::vector<Goal>& goals, bool fixed) {
    std::vector<const Goal*> shown;
    for (const Goal& goal : goals) {
        if (goal.fixed == fixed)
            shown.push_back(&goal);
    }
    return shown;
}

// A reminder due exactly now no longer counts. The search takes the first match in stored order
// and does not look for the smallest.
std::optional<Instant> nextReminder(const Goal& goal, Instant now) {
    const auto next =
        std::find_if(goal.due.begin(), goal.due.end(), [&](Instant due) { return due > now; });
    return next == goal.due.end() ? std::nullopt : std::optional(*next);
}

std::vector<std::size_t> reminderRows(const SharedList<Occurrence>& history, bool historyForm) {
    std::vector<std::size_t> rows;
    std::vector<Instant> dues;
    rows.reserve(history.size());
    dues.reserve(history.size());
    std::size_t index = 0;
    history.forEach([&](const Occurrence& occurrence) {
        if (historyForm || !occurrence.claimed) {
            rows.push_back(index);
            dues.push_back(occurrence.due);
        }
        ++index;
    });
    // The history is appended plan by plan, so it is nearly always in order already.
    if (std::is_sorted(dues.begin(), dues.end()))
        return rows;
    // Sorts positions instead of the rows, so that rows and dues stay paired. With rows {0, 2, 3}
    // and dues {9, 5, 9}, order becomes {1, 0, 2} and the result {2, 0, 3}; the stable sort keeps
    // the two nines in history order.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return dues[a] < dues[b]; });
    std::vector<std::size_t> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t i : order)
        sorted.push_back(rows[i]);
    return sorted;
}

RowLabel rowLabel(const Occurrence& occurrence, Instant now, std::int64_t cents, bool walletFull) {
    if (occurrence.claimed) {
        // An empty optional does not equal 0, so an entry without a recorded amount passes this
        // test and is shown as 5.00 coins below.
        if (occurrence.awardedCents == 0)
            return {"Checked off", true, false};
        const double paid =
            occurrence.awardedCents ? static_cast<double>(*occurrence.awardedCents) / 100 : 5.0;
        return {formatted("+%.2f coins", paid), true, false};
    }
    if (occurrence.due > now)
        return {"Upcoming", false, false};
    if (walletFull)
        return {"Check off", false, true};
    // The caption promises only what still fits in the wallet. If the cap is 250 cents away and
    // the full reward is larger, %g gives "Check off +2.5".
    const std::int64_t room = std::min(OrvaneStore::claimReward, CoinEconomy::maxCents - cents);
    return {"Check off +" + formatted("%g", static_cast<double>(room) / 100), false, true};
}

}  // namespace orvane::planner
