// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/power.h"

namespace orvane::platform {

// The first supply under /sys/class/power_supply, by name, whose type is "Battery" and whose
// scope is not "Device" (a wireless mouse's or a headset's battery says so; the computer's own
// says "System" or nothing): energy_now and energy_full, else charge_now and charge_full. The
// figures are read at every call; which supply is the battery is looked up again once a minute,
// and at once when that supply goes away.
class SysfsPower final : public Power {
  public:
    static constexpr std::chrono::seconds lookAgainAfter{60};

    explicit SysfsPower(std::filesystem::path root = "/sys/class/power_supply");

    std::optional<BatteryCapacity> firstBattery() const override;

  private:
    std::optional<std::filesystem::path> findBattery() const;

    std::filesystem::path root_;
    mutable std::optional<std::filesystem::path> battery_;
    mutable std::optional<std::chrono::steady_clock::time_point> lookedAt_;
};

}  // namespace orvane::platform
