// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_owners.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvane::platform::x11 {
namespace {

// Checks which key applicationOf gives a window: a process id when the facts hold one that belongs
// to this host, otherwise a negative number made from the X client that owns the window. The rows
// vary only the facts. The window, the host name "vm" and the mask stay the same throughout.
constexpr std::uint32_t mask = 0x001fffff;  // what Xorg gives every client
constexpr std::uint32_t window = 0x00600017;
// Clearing the mask's bits gives the client's base, 0x00600017 & ~0x001fffff = 0x00600000.
// Negated, it can't collide with a process id, which is positive.
constexpr std::int64_t client = -0x00600000;

struct OwnerCase {
    const char* name;
    OwnerFacts facts;
    std::int64_t expected;
};

void PrintTo(const OwnerCase& c, std::ostream* out) {
    *out << c.name;
}

class ApplicationOfCases : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(ApplicationOfCases, KeysTheWindowByProcessOrByItsClient) {
    EXPECT_EQ(applicationOf(GetParam().facts, window, "vm", mask), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ApplicationOfCases,
    ::testing::Values(
        OwnerCase{"WindowPidFirst", {4000, 4001, "vm"}, 4000},
        OwnerCase{"ClientPidWithoutWindowPid", {std::nullopt, 4001, ""}, 4001},
        OwnerCase{"ClientPidWhenTheWindowPidIsZero", {0, 4001, "vm"}, 4001},
        OwnerCase{"FullyQualifiedNameOfThisHost", {std::nullopt, 4001, "vm.example.org"}, 4001},
        OwnerCase{"NoProcessKnown", {std::nullopt, std::nullopt, "vm"}, client},
        OwnerCase{"AnotherMachinesPidsMeanNothingHere", {4000, 4001, "elsewhere"}, client},
        OwnerCase{"AHostWhoseNameOnlyBeginsLikeThisOne", {4000, 4001, "vmhost"}, client}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::platform::x11
