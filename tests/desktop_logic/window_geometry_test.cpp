// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/desktop_logic/rect_printer.h"

namespace orvane {
namespace {

// A 1440 x 900 screen below a 25-point top panel, in top-left coordinates.
constexpr Rect screen{0, 25, 1440, 875};
// The four bars are 54-point strips flush with one edge of the screen, whose far corner is (1440,
// 900): the bottom bar starts at 900 - 54 = 846 and the right one at 1440 - 54 = 1386.
constexpr Rect bottomBar{0, 846, 1440, 54};
constexpr Rect topBar{0, 25, 1440, 54};
constexpr Rect leftBar{0, 25, 54, 875};
constexpr Rect rightBar{1386, 25, 54, 875};

TEST(Rect, IntersectionTellsTouchingFromApart) {
    const Rect a{0, 0, 10, 10};
    EXPECT_EQ(intersection(a, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
    // The second square starts at x 10, exactly where the first ends, so the result has zero
    // width: empty, yet not null. Half a point further away the two are apart and the result is
    // null.
    const Rect touching = intersection(a, {10, 0, 10, 10});
    EXPECT_FALSE(isNull(touching));
    EXPECT_TRUE(isEmpty(touching));
    EXPECT_TRUE(isNull(intersection(a, {10.5, 0, 10, 10})));
    EXPECT_TRUE(isNull(intersection(nullRect(), a)));
    EXPECT_EQ(nullRect(), nullRect());
    // A zero-sized rectangle at the origin is still a rectangle and must not compare equal to the
    // null one.
    EXPECT_NE(nullRect(), (Rect{}));
}

struct AreaCase {
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // letters, digits or underscores.
    std::string name;
    Rect bar;
    Rect expected;
};

// GoogleTest finds this through the namespace of the type, so a failing case is reported by name
// and not as raw bytes.
void PrintTo(const AreaCase& c, std::ostream* out) {
    *out << c.name;
}

class UsableArea : public testing::TestWithParam<AreaCase> {};

TEST_P(UsableArea, IsThePartTheBarLeavesFree) {
    EXPECT_EQ(WindowGeometry::usableArea(screen, GetParam().bar), GetParam().expected);
}

// The far edge of the free area stays put while the near one moves. In "nearTop" the bar ends at
// 26.9 + 54 = 80.9, which leaves 900 - 80.9 = 819.1. A bar covering the whole screen begins at its
// top, so it counts as a top bar and leaves a strip of height 0 at y 900.
INSTANTIATE_TEST_SUITE_P(
    Bars, UsableArea,
    testing::Values(
        AreaCase{"bottom", bottomBar, {0, 25, 1440, 821}},
        AreaCase{"top", topBar, {0, 79, 1440, 821}}, AreaCase{"left", leftBar, {54, 25, 1386, 875}},
        AreaCase{"right", rightBar, {0, 25, 1386, 875}},
        // Under two points from the top still counts as a top bar; two points is a bottom bar.
        AreaCase{"nearTop", {0, 26.9, 1440, 54}, {0, 80.9, 1440, 819.1}},
        AreaCase{"twoBelowTop", {0, 27, 1440, 54}, {0, 25, 1440, 2}},
        AreaCase{"nearLeft", {1.5, 25, 54, 875}, {55.5, 25, 1384.5, 875}},
        // A point short of the full width is still a full strip; more than that is not.
        AreaCase{"almostFullWidth", {0.5, 846, 1439, 54}, {0, 25, 1440, 821}},
        AreaCase{"shortOfFullWidth", {2, 846, 1437, 54}, screen},
        AreaCase{"partial", {100, 100, 200, 54}, screen},
        AreaCase{"elsewhere", {2000, 0, 1440, 54}, screen},
        AreaCase{"touchingOnly", {0, 900, 1440, 54}, screen},
        AreaCase{"hangingBelow", {0, 880, 1440, 54}, {0, 25, 1440, 855}},
        AreaCase{"wholeScreen", {0, 25, 1440, 875}, {0, 900, 1440, 0}}),
    [](const auto& info) { return info.param.name; });

struct CorrectionCase {
    std::string name;
    Rect window;
    Rect bar;
    // No value means the window stays as it is.
    std::optional<Rect> expected;
};

void PrintTo(const CorrectionCase& c, std::ostream* out) {
    *out << c.name;
}

class Corrected : public testing::TestWithParam<CorrectionCase> {};

TEST_P(Corrected, MovesTheWindowOutOfTheBarByTheSmallestStep) {
    const auto& c = GetParam();
    EXPECT_EQ(WindowGeometry::corrected(c.window, screen, c.bar), c.expected);
}

// Up to one point of overlap is tolerated. A window at y 800 with height 47 ends at 847, one point
// past 846, and stays; with height 47.5 it moves to 846 - 47.5 = 798.5. In "halfOnScreen" 200 of
// 400 points of width are visible, so the window is pulled back to x 1440 - 400 = 1040 as well as
// up.
INSTANTIATE_TEST_SUITE_P(
    Windows, Corrected,
    testing::Values(
        CorrectionCase{"clear", {100, 100, 400, 300}, bottomBar, std::nullopt},
        CorrectionCase{"onePointOver", {100, 800, 400, 47}, bottomBar, std::nullopt},
        CorrectionCase{
            "oneAndAHalfOver", {100, 800, 400, 47.5}, bottomBar, Rect{100, 798.5, 400, 47.5}},
        CorrectionCase{"onePointBeside", {1387, 100, 300, 300}, {1386, 25, 2, 875}, std::nullopt},
        CorrectionCase{"movedUp", {300, 700, 500, 300}, bottomBar, Rect{300, 546, 500, 300}},
        CorrectionCase{"movedDown", {300, 30, 500, 300}, topBar, Rect{300, 79, 500, 300}},
        CorrectionCase{"movedRight", {20, 100, 500, 400}, leftBar, Rect{54, 100, 500, 400}},
        CorrectionCase{"movedLeft", {1000, 100, 500, 400}, rightBar, Rect{886, 100, 500, 400}},
        CorrectionCase{
            "tallerShrunkToTheTop", {200, 0, 600, 1000}, bottomBar, Rect{200, 25, 600, 821}},
        CorrectionCase{"widerShrunk", {0, 100, 1440, 400}, leftBar, Rect{54, 100, 1386, 400}},
        // Exactly half on the screen is corrected; less is someone else's screen.
        CorrectionCase{"halfOnScreen", {1240, 600, 400, 300}, bottomBar, Rect{1040, 546, 400, 300}},
        CorrectionCase{"mostlyElsewhere", {1300, 700, 400, 300}, bottomBar, std::nullopt},
        CorrectionCase{"partialBar", {100, 80, 400, 300}, {100, 100, 200, 54}, std::nullopt},
        CorrectionCase{"zeroWidth", {100, 800, 0, 300}, bottomBar, std::nullopt},
        CorrectionCase{"barFillsTheScreen", {100, 100, 400, 300}, screen, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(Corrected, ACorrectedWindowNeedsNoFurtherCorrection) {
    for (const Rect& bar : {bottomBar, topBar, leftBar, rightBar}) {
        // This window is larger than the free area beside each of the bars, so every pass has to
        // shrink it.
        const auto once = WindowGeometry::corrected({0, 0, 1440, 900}, screen, bar);
        // The next line dereferences the result, so the test must stop here if there is none.
        ASSERT_TRUE(once.has_value());
        EXPECT_EQ(WindowGeometry::corrected(*once, screen, bar), std::nullopt);
    }
}

}  // namespace
}  // namespace orvane
