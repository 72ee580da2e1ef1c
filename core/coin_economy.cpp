// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/coin_economy.h"

#include <charconv>

namespace orvane {

std::int64_t CoinEconomy::credit(std::int64_t amount, OrvaneState& to) {
    const std::int64_t balance = clamped(to.cents);
    std::int64_t addition = amount > 0 ? amount : 0;
    if (addition > maxCents - balance)
        addition = maxCents - balance;
    to.cents = balance + addition;
    return addition;
}

void CoinEconomy::unlockAll(OrvaneState& state, std::span<const std::string_view> petIds) {
    for (const auto id : petIds)
        state.owned.emplace(id);
    state.cents = maxCents;
    state.activeSeconds = 0;
}

std::string CoinEconomy::coins(std::int64_t cents) {
    // to_chars rather than printf: Qt sets the user's locale, which may use a decimal comma.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(cents) / 100.0,
                                   std::chars_format::fixed, 2)
                         .ptr;
    return std::string(text, end);
}

}  // namespace orvane
