// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/battery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/fake/fake_system.h"

namespace orvane {
namespace {

// Checks how a battery's charge becomes a percentage text: the cases set the fake power source's
// current and maximum charge, and the status must be the rounded text, or nothing without a
// battery or with a maximum of zero or less.
struct LevelCase {
    std::int64_t current;
    std::int64_t maximum;
    std::optional<std::string> text;
};

class BatteryLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(BatteryLevels, RoundHalvesAwayFromZeroWithoutClamping) {
    platform::FakePower power;
    power.battery = platform::BatteryCapacity{GetParam().current, GetParam().maximum};
    EXPECT_EQ(Battery::status(power), GetParam().text);
}

// -1 of 1000 is -0.1 percent and must print without a minus sign. The huge figure is 2^63 times
// 100, since INT64_MAX becomes 2^63 as a double; the product would overflow 64-bit integers.
INSTANTIATE_TEST_SUITE_P(
    Levels, BatteryLevels,
    testing::Values(LevelCase{50, 200, "25%"}, LevelCase{1, 3, "33%"}, LevelCase{2, 3, "67%"},
                    LevelCase{100, 100, "100%"}, LevelCase{0, 100, "0%"},
                    LevelCase{110, 100, "110%"}, LevelCase{1, 8, "13%"},  // 12.5
                    LevelCase{5, 8, "63%"},                               // 62.5
                    LevelCase{-1, 8, "-13%"}, LevelCase{-1, 1000, "0%"},
                    LevelCase{48'210'000, 52'000'000, "93%"},  // µWh, as sysfs reports them
                    LevelCase{INT64_MAX, 1, "922337203685477580800%"},
                    LevelCase{50, 0, std::nullopt}, LevelCase{50, -100, std::nullopt}));

TEST(Battery, NoBatteryGivesNothing) {
    const platform::FakePower power;
    EXPECT_EQ(Battery::status(power), std::nullopt);
}

}  // namespace
}  // namespace orvane
