// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/records.h"

namespace orvane {

// Wallet rules. Amounts are whole cents (hundredths of a coin).
struct CoinEconomy {
    CoinEconomy() = delete;

    static constexpr std::int64_t maxCents = 999'900;  // 9,999 coins

    static constexpr std::int64_t clamped(std::int64_t cents) {
        return cents < 0 ? 0 : (cents > maxCents ? maxCents : cents);
    }

    // Adds up to amount to the wallet (normalising it on the way) and returns what was added.
    static std::int64_t credit(std::int64_t amount, OrvaneState& to);

    // Grants every pet of the catalogue and a full wallet, and drops banked active time.
    static void unlockAll(OrvaneState& state, std::span<const std::string_view> petIds);

    // The wallet as coins with two decimals ("12.34").
    static std::string coins(std::int64_t cents);
};

}  // namespace orvane
