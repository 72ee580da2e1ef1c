// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/power.h"

namespace orvane {

// The battery level as the bar shows it ("75%"), read afresh at every call: no timer, no cache.
struct Battery {
    Battery() = delete;

    // Nothing when there is no battery or no usable maximum.
    static std::optional<std::string> status(const platform::Power& power);

    // current / maximum as a whole percentage, halves away from zero, never clamped (a battery
    // over its rated charge reads above 100%); nothing for a maximum below 1.
    static std::optional<std::string> percentText(std::int64_t current, std::int64_t maximum);
};

}  // namespace orvane
