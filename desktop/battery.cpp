// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/battery.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvane {

std::optional<std::string> Battery::status(const platform::Power& power) {
    const std::optional<platform::BatteryCapacity> battery = power.firstBattery();
    if (!battery)
        return std::nullopt;
    return percentText(battery->current, battery->maximum);
}

std::optional<std::string> Battery::percentText(std::int64_t current, std::int64_t maximum) {
    if (maximum < 1)
        return std::nullopt;
    const double percent = static_cast<double>(current) / static_cast<double>(maximum) * 100.0;
    // Printed from the rounded double, so no figure is too large for an integer type; adding
    // zero turns a rounded -0 into 0.
    const double rounded = std::round(percent) + 0.0;
    std::array<char, 400> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), rounded,
                                   std::chars_format::fixed, 0)
                         .ptr;
    return std::string(digits.data(), end) + "%";
}

}  // namespace orvane
