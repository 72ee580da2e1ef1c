// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_connection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/desktop_session.h"
#include "tests/platform/x11_test_support.h"

namespace orvane::platform::x11 {
namespace {

using orvane::testing::requestsDuring;
using orvane::testing::X11Probe;

// Every X11 service opens a Connection of its own on Qt's connection; the bar's start opens
// several, and each waiting for the same thirty atoms again held the first map back.
TEST(X11Connection, AServiceOpenedAfterTheFirstAsksTheServerNothingAndKnowsTheSameAtoms) {
    ORVANE_REQUIRE_DESKTOP();
    const X11Probe probe;
    const Connection first;
    ASSERT_TRUE(first.usable());
    std::optional<Connection> second;
    EXPECT_EQ(requestsDuring(probe.connection(), [&] { second.emplace(); }), 0u);
    ASSERT_TRUE(second->usable());
    const std::vector<std::pair<Atom, std::string>> names{
        {Atom::utf8String, "UTF8_STRING"},
        {Atom::netActiveWindow, "_NET_ACTIVE_WINDOW"},
        {Atom::netWmWindowTypeDock, "_NET_WM_WINDOW_TYPE_DOCK"},
        {Atom::gtkApplicationId, "_GTK_APPLICATION_ID"},
    };
    for (const auto& [atom, name] : names) {
        EXPECT_EQ(second->atom(atom), probe.atom(name)) << name;
        EXPECT_EQ(second->atom(atom), first.atom(atom)) << name;
    }
}

}  // namespace
}  // namespace orvane::platform::x11
