// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace orvane::platform {

// The first battery's charge, in the units its driver reports (µWh or µAh). The maximum may be
// zero: callers decide what a percentage of nothing means.
struct BatteryCapacity {
    std::int64_t current = 0;
    std::int64_t maximum = 0;

    friend bool operator==(const BatteryCapacity&, const BatteryCapacity&) = default;
};

class Power {
  public:
    virtual ~Power() = default;

    // Nothing when the computer has no battery or its figures cannot be read.
    virtual std::optional<BatteryCapacity> firstBattery() const = 0;
};

}  // namespace orvane::platform
