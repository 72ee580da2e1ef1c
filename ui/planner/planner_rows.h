// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/instant.h"
#include "core/records.h"
#include "core/shared_list.h"

// What the planner screen lists and how it labels it, apart from how it is drawn.
namespace orvane::planner {

inline constexpr std::string_view rollTheDice = "Roll the Dice";
inline constexpr std::string_view clockGoblin = "Clock Goblin";
inline constexpr std::string_view checkOffs = "Check-offs +5";
inline constexpr std::string_view history = "History";
// In display order. Tabs are known by their text alone.
inline constexpr std::array<std::string_view, 4> tabs{rollTheDice, clockGoblin, checkOffs, history};

// The goals of one editor tab, in stored order: exact-time goals under "Clock Goblin", random
// ones under "Roll the Dice".
std::vector<const Goal*> goalsOf(const std::vector<Goal>& goals, bool fixed);

// The first planned reminder of the goal strictly after now, in the goal's own order.
std::optional<Instant> nextReminder(const Goal& goal, Instant now);

// Positions in the history of the rows of a reminder list, earliest due first, entries due at
// the same time in history order. The history form lists every entry, the check-off form only
// those not checked off yet.
std::vector<std::size_t> reminderRows(const SharedList<Occurrence>& history, bool historyForm);

// The trailing part of a reminder row: green text for a checked-off entry, otherwise a button,
// enabled once the entry is due.
struct RowLabel {
    std::string text;
    bool claimed = false;
    bool enabled = false;

    friend bool operator==(const RowLabel&, const RowLabel&) = default;
};

RowLabel rowLabel(const Occurrence& occurrence, Instant now, std::int64_t cents, bool walletFull);

}  // namespace orvane::planner
