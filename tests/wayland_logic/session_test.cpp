// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_globals.h"
#include "platform/wayland/wayland_input.h"

namespace orvane::platform {
namespace {

using Outcome = WaylandFinding::Outcome;

// Each entry is the registry name, the interface and its version. The names are deliberately not
// consecutive, and the removal test relies on 21 being the toplevel manager.
WaylandGlobals sway() {
    return {{{1, "wl_compositor", 4},
             {9, "zwlr_layer_shell_v1", 4},
             {21, "zwlr_foreign_toplevel_manager_v1", 3},
             {7, "org_kde_kwin_idle", 1},
             {36, "wl_seat", 7}}};
}

// Has a compositor and a seat but no zwlr_layer_shell_v1, which is what the NoLayerShell case
// turns on.
WaylandGlobals mutter() {
    return {{{1, "wl_compositor", 5}, {30, "ext_idle_notifier_v1", 1}, {31, "wl_seat", 8}}};
}

// The finding and panelBuilt go into chooseSession(); kind and reason are what must come out. The
// reason is compared as exact text, so rewording a message means changing it here too.
struct ChoiceCase {
    const char* name;
    WaylandFinding finding;
    bool panelBuilt;
    SessionKind kind;
    std::string reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; failures then show the case name instead of raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class SessionChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SessionChoices, FollowWhatTheCompositorOffers) {
    const SessionChoice choice = chooseSession(GetParam().finding, GetParam().panelBuilt);
    EXPECT_EQ(choice.kind, GetParam().kind);
    EXPECT_EQ(choice.reason, GetParam().reason);
}

// The expected reasons of NobodyListens and Silent spell this path out, so they have to change
// along with it.
const std::string socket = "/run/user/1000/wayland-1";

// The reason is empty when Wayland is chosen and also when there was no display to begin with;
// every other fallback to X11 explains itself. The two sway cases share one finding and differ
// only in panelBuilt, which alone flips the result. The names become test name suffixes, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionChoices,
    ::testing::Values(
        ChoiceCase{"NoWaylandDisplay", {}, true, SessionKind::x11, ""},
        ChoiceCase{"SwayWithThePanel",
                   {Outcome::answered, socket, sway()},
                   true,
                   SessionKind::wayland,
                   ""},
        ChoiceCase{"SwayWithoutThePanel",
                   {Outcome::answered, socket, sway()},
                   false,
                   SessionKind::x11,
                   "this build has no Wayland panel; Orvane runs through XWayland"},
        ChoiceCase{"NoLayerShell",
                   {Outcome::answered, socket, mutter()},
                   true,
                   SessionKind::x11,
                   "the compositor offers no layer-shell surfaces (zwlr_layer_shell_v1); Orvane "
                   "runs through XWayland"},
        ChoiceCase{"NobodyListens",
                   {Outcome::unreachable, socket, {}},
                   true,
                   SessionKind::x11,
                   "no Wayland compositor listens at /run/user/1000/wayland-1; Orvane runs "
                   "through XWayland"},
        ChoiceCase{"Silent",
                   {Outcome::silent, socket, {}},
                   true,
                   SessionKind::x11,
                   "the Wayland compositor at /run/user/1000/wayland-1 does not answer; Orvane "
                   "runs through XWayland"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaylandGlobals, AnswerByInterfaceAndForgetRemovedOnes) {
    WaylandGlobals globals = sway();
    EXPECT_EQ(globals.version("zwlr_foreign_toplevel_manager_v1"), 3U);
    EXPECT_TRUE(globals.offers("wl_seat"));
    EXPECT_FALSE(globals.offers("ext_foreign_toplevel_list_v1"));
    // Removal goes by registry name, not by interface: 21 takes away the toplevel manager, and the
    // layer shell under 9 has to survive.
    globals.remove(21);
    EXPECT_FALSE(globals.offers("zwlr_foreign_toplevel_manager_v1"));
    EXPECT_TRUE(globals.offers("zwlr_layer_shell_v1"));
}

// A null display or runtime stands for an unset variable, and an empty path means that there is no
// socket to try.
struct SocketCase {
    const char* name;
    const char* display;
    const char* runtime;
    std::optional<std::string> path;
};

void PrintTo(const SocketCase& c, std::ostream* out) {
    *out << c.name;
}

class SocketPaths : public ::testing::TestWithParam<SocketCase> {};

TEST_P(SocketPaths, AreTheOnesLibwaylandWouldTake) {
    EXPECT_EQ(waylandSocketPath(GetParam().display, GetParam().runtime), GetParam().path);
}

// A relative display is joined to the runtime folder, while an absolute one is taken as it is and
// needs no folder. An empty display counts like an unset one, and a runtime folder that is itself
// relative yields no path.
INSTANTIATE_TEST_SUITE_P(
    Cases, SocketPaths,
    ::testing::Values(SocketCase{"Named", "wayland-1", "/run/user/1000",
                                 "/run/user/1000/wayland-1"},
                      SocketCase{"Absolute", "/tmp/sock", nullptr, "/tmp/sock"},
                      SocketCase{"Unset", nullptr, "/run/user/1000", std::nullopt},
                      SocketCase{"Empty", "", "/run/user/1000", std::nullopt},
                      SocketCase{"NoRuntimeFolder", "wayland-0", nullptr, std::nullopt},
                      SocketCase{"RelativeRuntimeFolder", "wayland-0", "run", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The tick counts a minute as active when the last input is younger than the limit; the idle
// reports must put the answer on the right side of it.
TEST(IdleState, IsActiveUntilIdledAndCountsFromTheLastInputThen) {
    // The limit is also how old the last input already is when an idle report arrives, which the
    // sums below depend on.
    constexpr double limit = 300;
    IdleState state(limit);
    EXPECT_LT(state.secondsSinceLastInput(1000), limit);  // no report yet: input within the limit
    // Idle reported at 1000 puts the last input at 1000 - 300 = 700, so 1000 gives 300 and 1060
    // gives 360.
    state.idled(1000);
    EXPECT_DOUBLE_EQ(state.secondsSinceLastInput(1000), 300);
    EXPECT_DOUBLE_EQ(state.secondsSinceLastInput(1060), 360);
    // Plain subtraction would give 999 - 700 = 299 and count the minute as active, so the answer
    // must not drop below the limit while idle.
    EXPECT_GE(state.secondsSinceLastInput(999), limit);  // a clock read before the report
    state.resumed();
    EXPECT_LT(state.secondsSinceLastInput(1061), limit);
    // A second report starts afresh: the last input is now at 1100, and 1405 gives 305 rather than
    // the 705 counted from the first report.
    state.idled(1400);
    EXPECT_DOUBLE_EQ(state.secondsSinceLastInput(1405), 305);
}

}  // namespace
}  // namespace orvane::platform
