// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/themes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "core/store.h"
#include "tests/features/test_store.h"

namespace orvane {
namespace {

// Covers the theme readers, which answer from an OrvaneState, and the writers, which change the
// state through a store and save it. Readers supply a default for an unset value and hold icon
// size to 18 to 42 and bar opacity to 0 to 1; writers apply the same limits before storing.
// Colours are read back without limits, and their luminance decides between black and white text.
// The store tests call start() first, then look at the live state, the save file or the number of
// writes.
struct LightCase {
    const char* label;
    ThemeRGB rgb;
    bool light;
};

class LightTest : public testing::TestWithParam<LightCase> {};

TEST_P(LightTest, AsksForDarkTextAboveTheLuminanceThreshold) {
    const auto& c = GetParam();
    EXPECT_EQ(themes::light(c.rgb), c.light);
    const auto ink = themes::text(c.rgb);
    // The text colour must agree with light(): opaque black on a light colour, opaque white on a
    // dark one.
    EXPECT_EQ(ink, c.light ? (themes::Srgb{0, 0, 0, 1}) : (themes::Srgb{1, 1, 1, 1}));
}

// With the usual sRGB weights pure red has a luminance of about 0.213, just above the threshold,
// while pure blue has about 0.072 and stays dark.
INSTANTIATE_TEST_SUITE_P(
    Colours, LightTest,
    testing::Values(LightCase{"white", {1, 1, 1}, true}, LightCase{"black", {0, 0, 0}, false},
                    LightCase{"grey", {0.5, 0.5, 0.5}, true},  // luminance about 0.214
                    LightCase{"popup", themes::defaultPopup, false},
                    LightCase{"panel", themes::defaultPanel, false},
                    LightCase{"accent", themes::defaultAccent, true},
                    // Either side of the threshold: about 0.17887 and 0.17970.
                    LightCase{"grey 0.460", {0.46, 0.46, 0.46}, false},
                    LightCase{"grey 0.461", {0.461, 0.461, 0.461}, true},
                    // Green weighs most, blue least.
                    LightCase{"pure green", {0, 1, 0}, true},
                    LightCase{"pure blue", {0, 0, 1}, false},
                    LightCase{"pure red", {1, 0, 0}, true}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "grey 0.460" becomes
        // "grey_0_460". The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.label;
        for (auto& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(Themes, DefaultColoursAreExact) {
    EXPECT_EQ(themes::defaultPopup, (ThemeRGB{0.10, 0.14, 0.20}));
    EXPECT_EQ(themes::defaultPanel, (ThemeRGB{0.08, 0.055, 0.15}));
    EXPECT_EQ(themes::defaultAccent, (ThemeRGB{0.71, 0.51, 1.0}));
}

TEST(Themes, ColorIsOpaqueAndFromDropsOpacity) {
    EXPECT_EQ(themes::color({0.2, 0.4, 0.6}), (themes::Srgb{0.2, 0.4, 0.6, 1}));
    EXPECT_EQ(themes::from(themes::Srgb{0.2, 0.4, 0.6, 0.3}), (ThemeRGB{0.2, 0.4, 0.6}));
    // No colour in gives no colour out, rather than black or a default.
    EXPECT_EQ(themes::from(std::nullopt), std::nullopt);
}

// Nothing is set here, so the values come from the readers; the state itself need not hold them.
TEST(Themes, NewStateReadsTheDefaults) {
    const OrvaneState state;
    EXPECT_EQ(themes::popupTheme(state), themes::defaultPopup);
    EXPECT_EQ(themes::panelTheme(state), themes::defaultPanel);
    EXPECT_EQ(themes::accentTheme(state), themes::defaultAccent);
    EXPECT_EQ(themes::iconSize(state), 32);
    EXPECT_EQ(themes::barOpacity(state), 0.97);
    EXPECT_TRUE(themes::windowGuard(state));
}

// Unlike icon size and bar opacity, colours get no limiting on reading, and a stored black is not
// mistaken for an unset colour.
TEST(Themes, StoredColoursAreReadUnchanged) {
    OrvaneState state;
    state.popupColor = ThemeRGB{1.5, -0.2, 0.3};  // out of range, and kept so
    state.panelColor = ThemeRGB{0, 0, 0};
    state.panelAccent = ThemeRGB{1, 1, 1};
    state.windowGuard = false;
    EXPECT_EQ(themes::popupTheme(state), (ThemeRGB{1.5, -0.2, 0.3}));
    EXPECT_EQ(themes::panelTheme(state), (ThemeRGB{0, 0, 0}));
    EXPECT_EQ(themes::accentTheme(state), (ThemeRGB{1, 1, 1}));
    EXPECT_FALSE(themes::windowGuard(state));
}

// One stored number is tried as both icon size and bar opacity, so each case carries two expected
// answers.
struct LimitCase {
    std::optional<double> stored;
    double iconSize;
    double barOpacity;
};

class LimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(LimitTest, ReadersLimitStoredValues) {
    OrvaneState state;
    state.iconSize = GetParam().stored;
    state.barOpacity = GetParam().stored;
    EXPECT_EQ(themes::iconSize(state), GetParam().iconSize);
    EXPECT_EQ(themes::barOpacity(state), GetParam().barOpacity);
}

// An unset value takes the default, not a limit. A stored 0.5 is raised to 18 as a size but kept
// as an opacity; 25.5 is kept as a size, fraction included, but lowered to 1 as an opacity.
INSTANTIATE_TEST_SUITE_P(Values, LimitTest,
                         testing::Values(LimitCase{std::nullopt, 32, 0.97}, LimitCase{10, 18, 1},
                                         LimitCase{100, 42, 1}, LimitCase{18, 18, 1},
                                         LimitCase{42, 42, 1}, LimitCase{1.7, 18, 1},
                                         LimitCase{0.5, 18, 0.5}, LimitCase{-0.5, 18, 0},
                                         LimitCase{25.5, 25.5, 1}));

using ThemeStoreTest = testing_support::StoreTest;

// Reads the state fields directly, because the readers limit values too and would hide a writer
// that stored 50 unchanged.
TEST_F(ThemeStoreTest, WritersStoreLimitedValues) {
    start();
    themes::setIconSize(store(), 50);
    EXPECT_EQ(state().iconSize, 42);
    themes::setIconSize(store(), 10);
    EXPECT_EQ(state().iconSize, 18);
    themes::setIconSize(store(), 24.5);
    EXPECT_EQ(state().iconSize, 24.5);
    themes::setBarOpacity(store(), -0.5);
    EXPECT_EQ(state().barOpacity, 0);
    themes::setBarOpacity(store(), 1.7);
    EXPECT_EQ(state().barOpacity, 1);
    EXPECT_EQ(saved().barOpacity, 1);
}

TEST_F(ThemeStoreTest, FlagsAndEdgeAreStoredAsGiven) {
    start();
    themes::setWindowGuard(store(), false);
    themes::battery(store(), false);
    // The edge is stored as plain text without being checked against a list, so even this value
    // reaches the file.
    themes::edge(store(), "Diagonal");
    EXPECT_EQ(state().windowGuard, false);
    EXPECT_FALSE(state().showBattery);
    EXPECT_EQ(state().edge, "Diagonal");
    EXPECT_EQ(saved(), state());
}

// The size, opacity and guard values are those a new state already reads as. Writers do not skip
// the save in that case, so six calls make six writes.
TEST_F(ThemeStoreTest, EveryWriterSavesEvenWithoutAChange) {
    start();
    themes::setIconSize(store(), 32);
    themes::setBarOpacity(store(), 0.97);
    themes::setWindowGuard(store(), true);
    themes::battery(store(), true);
    themes::edge(store(), "Bottom");
    themes::resetTheme(store());
    EXPECT_EQ(files.writes, 6);
}

TEST_F(ThemeStoreTest, ResetBringsBackTheDefaultColoursOnly) {
    start();
    themes::setPopupTheme(store(), {1, 0, 0});
    themes::setPanelTheme(store(), {0, 1, 0});
    themes::setAccentTheme(store(), {0, 0, 1});
    themes::setIconSize(store(), 20);
    themes::setBarOpacity(store(), 0.5);
    themes::setWindowGuard(store(), false);
    themes::battery(store(), false);
    themes::edge(store(), "Left");
    // Confirms that the colours took effect; otherwise the reset below would have nothing to undo.
    EXPECT_EQ(themes::popupTheme(state()), (ThemeRGB{1, 0, 0}));
    EXPECT_EQ(themes::panelTheme(state()), (ThemeRGB{0, 1, 0}));
    EXPECT_EQ(themes::accentTheme(state()), (ThemeRGB{0, 0, 1}));

    // A copy taken before the reset, with only the three colours cleared. Comparing whole states
    // then shows that size, opacity, guard, battery and edge survive.
    OrvaneState expected = state();
    expected.popupColor.reset();
    expected.panelColor.reset();
    expected.panelAccent.reset();
    themes::resetTheme(store());
    EXPECT_EQ(state(), expected);
    EXPECT_EQ(themes::popupTheme(state()), themes::defaultPopup);
    EXPECT_EQ(themes::panelTheme(state()), themes::defaultPanel);
    EXPECT_EQ(themes::accentTheme(state()), themes::defaultAccent);

    const std::string& file = files.files.at(saveFile());
    // Cleared colours are left out of the file rather than written as defaults. "panelAccent"
    // needs its own search because it does not contain "Color".
    EXPECT_EQ(file.find("Color"), std::string::npos);
    EXPECT_EQ(file.find("panelAccent"), std::string::npos);
}

}  // namespace
}  // namespace orvane
