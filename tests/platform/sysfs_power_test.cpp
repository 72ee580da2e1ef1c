// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sysfs_power.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>

#include "tests/posix/temp_folder.h"

namespace orvane::platform {

// Builds small trees of attribute files in a temporary folder and checks which battery figures
// SysfsPower reads from them. The table cases each get a new tree and a single reading; a later
// test keeps one SysfsPower while the tree changes under it, and the last one points it at a path
// that does not exist. The printers only make failures readable. This one stays outside the
// unnamed namespace because argument-dependent lookup from gtest would not search in there.
void PrintTo(const BatteryCapacity& capacity, std::ostream* out) {
    *out << capacity.current << " of " << capacity.maximum;
}

namespace {

using orvane::testing::TempFolder;
using Supply = std::map<std::string, std::string>;  // attribute → content

// The outer key is a supply's folder name. Being a map, it is written in name order whatever order
// a case lists, so "first by name" cannot pass through creation order.
struct PowerCase {
    const char* what;
    std::map<std::string, Supply> supplies;
    std::optional<BatteryCapacity> expected;
};

void PrintTo(const PowerCase& tree, std::ostream* out) {
    *out << tree.what;
}

class SysfsPowerCases : public ::testing::TestWithParam<PowerCase> {};

TEST_P(SysfsPowerCases, ReadsTheFirstBattery) {
    TempFolder root;
    for (const auto& [name, attributes] : GetParam().supplies) {
        for (const auto& [attribute, content] : attributes) {
            // Gives paths such as BAT0/energy_now below the root. A case without supplies writes
            // nothing.
            root.write(std::filesystem::path(name) / attribute, content);
        }
    }
    EXPECT_EQ(SysfsPower(root.path()).firstBattery(), GetParam().expected);
}

// "AC" sorts before "BAT0", so the cases that include it also show that the type decides, not
// merely the first folder.
const Supply mains = {{"type", "Mains\n"}, {"online", "1\n"}};

// The figures tell the sources apart. In "energy" the charge pair is 1 of 2, so 41250000 of
// 55000000 proves that energy wins. With energy_now but no energy_full, the charge pair gives 3 of
// 4. AAA_mouse sorts first but has the scope Device, so BAT0's 3 of 4 is expected. A zero maximum
// is passed on as 0 of 0, which a caller must not divide by.
INSTANTIATE_TEST_SUITE_P(
    Trees, SysfsPowerCases,
    ::testing::Values(
        PowerCase{"energy",
                  {{"AC", mains},
                   {"BAT0",
                    {{"type", "Battery\n"},
                     {"energy_now", "41250000\n"},
                     {"energy_full", "55000000\n"},
                     {"charge_now", "1\n"},
                     {"charge_full", "2\n"}}}},
                  BatteryCapacity{41250000, 55000000}},
        PowerCase{
            "charge",
            {{"AC", mains},
             {"BAT0",
              {{"type", "Battery\n"}, {"charge_now", "2100000\n"}, {"charge_full", "4200000\n"}}}},
            BatteryCapacity{2100000, 4200000}},
        PowerCase{
            "zero maximum",
            {{"AC", mains},
             {"BAT0", {{"type", "Battery\n"}, {"energy_now", "0\n"}, {"energy_full", "0\n"}}}},
            BatteryCapacity{0, 0}},
        PowerCase{"half an energy pair falls back to charge",
                  {{"BAT0",
                    {{"type", "Battery\n"},
                     {"energy_now", "5\n"},
                     {"charge_now", "3\n"},
                     {"charge_full", "4\n"}}}},
                  BatteryCapacity{3, 4}},
        PowerCase{
            "first by name",
            {{"BAT1", {{"type", "Battery\n"}, {"energy_now", "1\n"}, {"energy_full", "10\n"}}},
             {"BAT0", {{"type", "Battery\n"}, {"energy_now", "7\n"}, {"energy_full", "10\n"}}}},
            BatteryCapacity{7, 10}},
        PowerCase{"a mouse's battery is not the computer's",
                  {{"BAT0",
                    {{"type", "Battery\n"},
                     {"scope", "System\n"},
                     {"energy_now", "3\n"},
                     {"energy_full", "4\n"}}},
                   {"AAA_mouse",
                    {{"type", "Battery\n"},
                     {"scope", "Device\n"},
                     {"capacity", "90\n"},
                     {"energy_now", "1\n"},
                     {"energy_full", "2\n"}}}},
                  BatteryCapacity{3, 4}},
        PowerCase{"mains only", {{"AC", mains}}, std::nullopt},
        PowerCase{"no supplies at all", {}, std::nullopt},
        PowerCase{
            "unreadable figures",
            {{"BAT0", {{"type", "Battery\n"}, {"energy_now", "lots\n"}, {"energy_full", "55\n"}}}},
            std::nullopt},
        PowerCase{"a battery without figures",
                  {{"BAT0", {{"type", "Battery\n"}, {"capacity", "80\n"}}}},
                  std::nullopt}),
    [](const auto& info) {
        // gtest takes only letters, digits and underscores in a parameter name, so "first by name"
        // becomes "first_by_name". Labels must still differ after this replacement, since
        // duplicate names are refused.
        std::string name;
        for (const char character : std::string(info.param.what)) {
            // std::isalnum is undefined for negative values, which a plain char can hold.
            name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
        }
        return name;
    });

const Supply battery = {{"type", "Battery\n"}, {"energy_now", "40\n"}, {"energy_full", "50\n"}};

void write(TempFolder& root, const std::string& name, const Supply& supply) {
    for (const auto& [attribute, content] : supply)
        root.write(std::filesystem::path(name) / attribute, content);
}

TEST(SysfsPower, FollowsTheLevelOfTheBatteryItFoundAndLooksAgainWhenItGoes) {
    TempFolder root;
    write(root, "BAT1", battery);
    const SysfsPower power(root.path());
    ASSERT_EQ(power.firstBattery(), (BatteryCapacity{40, 50}));
    // Only the level changes, and the same object must report 35, so the figure has to be read
    // again on each call.
    root.write("BAT1/energy_now", "35\n");
    EXPECT_EQ(power.firstBattery(), (BatteryCapacity{35, 50}));

    // BAT0 appears before BAT1 goes and carries a charge pair, so 1 of 4 can only come from a new
    // search that also chooses the attributes anew.
    write(root, "BAT0", {{"type", "Battery\n"}, {"charge_now", "1\n"}, {"charge_full", "4\n"}});
    std::filesystem::remove_all(root.path() / "BAT1");
    EXPECT_EQ(power.firstBattery(), (BatteryCapacity{1, 4}));
}

// A machine without the power supply folder counts as having no battery; it must not raise an
// error.
TEST(SysfsPower, GivesNothingForAMissingRoot) {
    EXPECT_EQ(SysfsPower("/nonexistent/power_supply").firstBattery(), std::nullopt);
}

}  // namespace
}  // namespace orvane::platform
