// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "platform/power.h"

namespace orvane::platform {

// The first supply under /sys/class/power_supply, by name, whose type is "Battery" and whose
// scope is not "Device" (a wireless mouse's or a headset's battery says so; the computer's own
// says "System" or nothing): energy_now and energy_full, else charge_now and charge_full. Read
// afresh at every call; a few small files.
class SysfsPower final : public Power {
  public:
    explicit SysfsPower(std::filesystem::path root = "/sys/class/power_supply");

    std::optional<BatteryCapacity> firstBattery() const override;

  private:
    std::filesystem::path root_;
};

}  // namespace orvane::platform
