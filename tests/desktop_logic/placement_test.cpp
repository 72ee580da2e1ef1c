// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/desktop_logic/rect_printer.h"

namespace orvane {
namespace {

struct EdgeCase {
    std::string edge;
    Rect expected;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << '"' << c.edge << '"';
}

// The layout rules as written: a 1920 x 1080 screen with its origin at the bottom left, a 25-point
// menu bar on top and a 70-point dock area at the bottom that the bar covers anyway.
class BottomLeftTable : public testing::TestWithParam<EdgeCase> {};

TEST_P(BottomLeftTable, PlacesTheBarOnItsEdge) {
    const Rect frame{0, 0, 1920, 1080};
    const Rect visible{0, 70, 1920, 985};  // top of the visible frame: 1055
    EXPECT_EQ(barFrameBottomLeft(GetParam().edge, frame, visible), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BottomLeftTable,
    testing::Values(EdgeCase{"Top", {0, 1001, 1920, 54}}, EdgeCase{"Left", {0, 0, 54, 1055}},
                    EdgeCase{"Right", {1866, 0, 54, 1055}}, EdgeCase{"Bottom", {0, 0, 1920, 54}},
                    EdgeCase{"top", {0, 0, 1920, 54}}, EdgeCase{"", {0, 0, 1920, 54}},
                    EdgeCase{"LEFT", {0, 0, 1920, 54}}, EdgeCase{"Right ", {0, 0, 1920, 54}}));

// The same rules through Qt's rectangles: a primary screen right of another one and lower down,
// with a 24-point panel on top and a 76-point one at the bottom.
class TopLeftTable : public testing::TestWithParam<EdgeCase> {};

TEST_P(TopLeftTable, PlacesTheBarOnItsEdge) {
    const platform::ScreenFrames screen{{1920, 200, 1280, 800}, {1920, 224, 1280, 700}};
    EXPECT_EQ(barFrame(GetParam().edge, screen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, TopLeftTable,
                         testing::Values(EdgeCase{"Top", {1920, 224, 1280, 54}},
                                         EdgeCase{"Left", {1920, 224, 54, 776}},
                                         EdgeCase{"Right", {3146, 224, 54, 776}},
                                         EdgeCase{"Bottom", {1920, 946, 1280, 54}},
                                         EdgeCase{"right", {1920, 946, 1280, 54}},
                                         EdgeCase{"", {1920, 946, 1280, 54}}));

TEST(Placement, BothTablesAgreeThroughTheFlip) {
    const platform::ScreenFrames screen{{0, 0, 1600, 900}, {0, 32, 1600, 820}};
    const FlippedSpace space(screen.frame);
    for (const char* edge : {"Top", "Left", "Right", "Bottom"}) {
        const Rect bottomLeft =
            barFrameBottomLeft(edge, space.flip(screen.frame), space.flip(screen.visibleFrame));
        EXPECT_EQ(space.flip(bottomLeft), barFrame(edge, screen)) << edge;
    }
}

TEST(Placement, FlipIsItsOwnInverseAndPutsTheScreenBottomAtZero) {
    const FlippedSpace space(Rect{300, -120, 1024, 768});
    const Rect r{310.5, -100, 80, 40.25};
    EXPECT_EQ(space.flip(space.flip(r)), r);
    EXPECT_EQ(space.flip(Rect{300, -120, 1024, 768}), (Rect{300, 0, 1024, 768}));
}

TEST(BarArea, IsTheScreenLessTheStripAboveTheVisibleFrame) {
    // A strut at the bottom shrinks the visible frame there, but the usable area still runs to the
    // screen's bottom: the bar itself sits there.
    const platform::ScreenFrames screen{{0, 0, 1920, 1080}, {0, 30, 1920, 1000}};
    const Rect panel{0, 1026, 1920, 54};
    EXPECT_EQ(barArea(screen, panel, true), (BarArea{{0, 30, 1920, 1050}, panel, true}));
    EXPECT_EQ(barArea(screen, panel, false).guard, false);
}

TEST(BarArea, KeepsTheDesktopCoordinatesOfAnOffsetScreen) {
    const platform::ScreenFrames screen{{1920, 200, 1280, 800}, {1920, 224, 1280, 700}};
    const Rect panel = barFrame("Left", screen);
    EXPECT_EQ(barArea(screen, panel, true).screen, (Rect{1920, 224, 1280, 776}));
    EXPECT_EQ(barArea(screen, panel, true).bar, panel);
}

}  // namespace
}  // namespace orvane
