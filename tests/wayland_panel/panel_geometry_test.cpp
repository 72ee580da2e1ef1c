// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/layer_shell/panel_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "desktop/placement.h"

namespace orvane::platform::wayland {

void PrintTo(const LayerPlacement& p, std::ostream* out) {
    *out << "anchors " << static_cast<int>(p.anchors) << " margins (" << p.margins.top() << ", "
         << p.margins.right() << ", " << p.margins.bottom() << ", " << p.margins.left() << ") size "
         << p.size.width() << "x" << p.size.height();
}

namespace {

QRect toQRect(const Rect& r) {
    return QRect(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                 static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
}

// Where a layer-shell compositor puts a surface of that placement on that output: on each axis
// against the anchored edge plus its margin, centred when anchored to both or neither.
QRect placedBy(const LayerPlacement& p, const QRect& output) {
    auto along = [](bool near, bool far, int start, int length, int nearMargin, int farMargin,
                    int size) {
        if (near && !far)
            return start + nearMargin;
        if (far && !near)
            return start + length - farMargin - size;
        return start + nearMargin + (length - nearMargin - farMargin - size) / 2;
    };
    const int x = along(p.anchors & Qt::LeftEdge, p.anchors & Qt::RightEdge, output.x(),
                        output.width(), p.margins.left(), p.margins.right(), p.size.width());
    const int y = along(p.anchors & Qt::TopEdge, p.anchors & Qt::BottomEdge, output.y(),
                        output.height(), p.margins.top(), p.margins.bottom(), p.size.height());
    return QRect(QPoint(x, y), p.size);
}

struct BarCase {
    std::string edge;
    Qt::Edges anchors;
    QMargins margins;  // left, top, right, bottom
};

void PrintTo(const BarCase& c, std::ostream* out) {
    *out << '"' << c.edge << '"';
}

// The bar's own rectangles, from the placement the X11 bar uses, on a screen right of another one
// and lower down, with a 24-point strip on top (Wayland reports none, but the rule must hold).
class BarEdges : public testing::TestWithParam<BarCase> {};

TEST_P(BarEdges, AnchorToTheBarsEdgeAndCoverItsRectangle) {
    const platform::ScreenFrames screen{{1920, 200, 1280, 800}, {1920, 224, 1280, 776}};
    const QRect output = toQRect(screen.frame);
    const QRect bar = toQRect(barFrame(GetParam().edge, screen));
    const LayerPlacement placement = layerPlacement(bar, output);
    EXPECT_EQ(placement.anchors, GetParam().anchors);
    EXPECT_EQ(placement.margins, GetParam().margins);
    EXPECT_EQ(placement.size, bar.size());
    EXPECT_EQ(placedBy(placement, output), bar);
}

constexpr Qt::Edges sides = Qt::LeftEdge | Qt::RightEdge;
constexpr Qt::Edges ends = Qt::TopEdge | Qt::BottomEdge;

INSTANTIATE_TEST_SUITE_P(
    Edges, BarEdges,
    testing::Values(BarCase{"Bottom", sides | Qt::BottomEdge, QMargins(0, 0, 0, 0)},
                    // Below the strip: anchored to the top at the strip's height.
                    BarCase{"Top", sides | Qt::TopEdge, QMargins(0, 24, 0, 0)},
                    // From below the strip to the bottom: anchored to the bottom only.
                    BarCase{"Left", Qt::LeftEdge | Qt::BottomEdge, QMargins(0, 0, 0, 0)},
                    BarCase{"Right", Qt::RightEdge | Qt::BottomEdge, QMargins(0, 0, 0, 0)},
                    BarCase{"anything else", sides | Qt::BottomEdge, QMargins(0, 0, 0, 0)}));

TEST(LayerPlacement, FullScreenSidesAnchorToBothEnds) {
    const QRect output(0, 0, 1280, 800);
    const LayerPlacement left = layerPlacement(QRect(0, 0, 54, 800), output);
    EXPECT_EQ(left.anchors, Qt::LeftEdge | ends);
    EXPECT_EQ(placedBy(left, output), QRect(0, 0, 54, 800));
}

TEST(LayerPlacement, ARectangleOffEveryEdgeHangsFromTheTopLeft) {
    const QRect output(100, 50, 1280, 800);
    const QRect floating(400, 300, 200, 54);
    const LayerPlacement placement = layerPlacement(floating, output);
    EXPECT_EQ(placement.anchors, Qt::LeftEdge | Qt::TopEdge);
    EXPECT_EQ(placement.margins, QMargins(300, 250, 0, 0));
    EXPECT_EQ(placedBy(placement, output), floating);
}

TEST(LayerPlacement, ARectangleOnlyAtTheFarEdgesIsAnchoredThere) {
    const QRect output(0, 0, 1280, 800);
    const QRect corner(1000, 700, 280, 100);
    const LayerPlacement placement = layerPlacement(corner, output);
    EXPECT_EQ(placement.anchors, Qt::RightEdge | Qt::BottomEdge);
    EXPECT_EQ(placedBy(placement, output), corner);
}

struct PopupCase {
    const char* name;
    QRect parent;
    QRect popup;
    QPoint offset;
};

void PrintTo(const PopupCase& c, std::ostream* out) {
    *out << c.name;
}

class PopupPlacements : public testing::TestWithParam<PopupCase> {};

// The popup ends where the program put it: the parent's top-left corner plus the offset.
TEST_P(PopupPlacements, KeepThePopupsPlaceBesideItsParent) {
    const PopupPlacement placement = popupPlacement(GetParam().parent, GetParam().popup);
    EXPECT_EQ(placement.anchorRect, QRect(QPoint(0, 0), GetParam().parent.size()));
    EXPECT_EQ(placement.offset, GetParam().offset);
    EXPECT_EQ(placement.size, GetParam().popup.size());
    EXPECT_EQ(GetParam().parent.topLeft() + placement.offset, GetParam().popup.topLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Popups, PopupPlacements,
    testing::Values(
        PopupCase{"above_a_bottom_bar", {0, 746, 1280, 54}, {6, 387, 246, 353}, {6, -359}},
        PopupCase{"below_a_top_bar", {0, 0, 1280, 54}, {6, 56, 246, 353}, {6, 56}},
        PopupCase{"right_of_a_left_bar", {0, 0, 54, 800}, {56, 6, 255, 353}, {56, 6}},
        PopupCase{"left_of_a_right_bar", {1226, 0, 54, 800}, {969, 6, 255, 353}, {-257, 6}},
        PopupCase{"on_a_second_screen", {1920, 946, 1280, 54}, {2000, 600, 246, 344}, {80, -346}},
        PopupCase{"a_tool_tip_over_a_popup", {6, 387, 246, 353}, {40, 420, 90, 24}, {34, 33}}));

TEST(PopupPlacement, EmptyRectanglesBecomeAPixel) {
    // A positioner refuses an empty anchor rectangle or size.
    const PopupPlacement placement = popupPlacement(QRect(0, 0, 0, 0), QRect(5, 5, 0, 0));
    EXPECT_EQ(placement.anchorRect, QRect(0, 0, 1, 1));
    EXPECT_EQ(placement.size, QSize(1, 1));
}

}  // namespace
}  // namespace orvane::platform::wayland
