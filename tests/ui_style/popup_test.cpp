// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <memory>
#include <string>

#include "features/themes.h"
#include "tests/features/test_store.h"
#include "tests/ui_style/pictures.h"
#include "ui/style/colored_popup.h"
#include "ui/style/colors.h"
#include "ui/style/menu_row.h"
#include "ui/style/symbol_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using testing_support::render;
using testing_support::writePicture;

// Tests the popup from its geometry up to its behaviour in a live window. The first tests call the
// functions that choose the arrow's edge and place the popover, with plain rectangles and no
// window. The rest share a fixture that puts one popup face in a bar window, clicks it through the
// window system, and counts openings, closings and content builds. Changes to the edge or colour
// go through the store, and the tests then check that the popup, open or closed, has followed.
TEST(ArrowEdge, FacesTheBarByExactEdgeName) {
    const std::pair<const char*, ArrowEdge> cases[] = {
        {"Top", ArrowEdge::top},       {"Left", ArrowEdge::leading}, {"Right", ArrowEdge::trailing},
        {"Bottom", ArrowEdge::bottom}, {"left", ArrowEdge::bottom},  {"TOP", ArrowEdge::bottom},
        {"", ArrowEdge::bottom},       {" Top", ArrowEdge::bottom},
    };
    for (const auto& [edge, arrow] : cases) {
        SCOPED_TRACE(edge);
        EXPECT_EQ(arrowEdgeFor(edge), arrow);
    }
}

// A 44-point face on a bar along each edge of a 1440 × 900 screen.
struct PlacementCase {
    // The side of the popover that carries the arrow, which is the side facing the bar.
    ArrowEdge edge;
    // The face in screen coordinates.
    QRect anchor;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, ArrowTipTouchesTheFaceFromTheSideAwayFromTheBar) {
    const auto [edge, anchor] = GetParam();
    const QRect screen(0, 0, 1440, 900);
    const bool across = edge == ArrowEdge::top || edge == ArrowEdge::bottom;
    // The body is 246 × 180. The arrow adds its length to the height when it sits on the top or
    // bottom, and to the width when it sits on a side.
    const QSize size(across ? 246 : 246 + Popover::arrowLength,
                     180 + (across ? Popover::arrowLength : 0));
    const PopoverPlacement placed = placePopover(anchor, size, edge, screen);
    EXPECT_EQ(placed.frame.size(), size);
    EXPECT_TRUE(screen.contains(placed.frame));
    const QPoint centre = anchor.center();
    switch (edge) {
        case ArrowEdge::bottom:
            EXPECT_EQ(placed.frame.y() + placed.frame.height(), anchor.y() - Popover::gap);
            // The arrow's centre is measured from the frame's own start, not the screen's. The
            // face at 700 has its middle at 722, so a frame starting at 599 needs an arrow centre
            // of 123.
            EXPECT_EQ(placed.frame.x() + placed.arrowCenter, anchor.x() + anchor.width() / 2);
            break;
        case ArrowEdge::top:
            EXPECT_EQ(placed.frame.y(), anchor.y() + anchor.height() + Popover::gap);
            EXPECT_EQ(placed.frame.x() + placed.arrowCenter, anchor.x() + anchor.width() / 2);
            break;
        case ArrowEdge::leading:
            EXPECT_EQ(placed.frame.x(), anchor.x() + anchor.width() + Popover::gap);
            EXPECT_EQ(placed.frame.y() + placed.arrowCenter, anchor.y() + anchor.height() / 2);
            break;
        case ArrowEdge::trailing:
            EXPECT_EQ(placed.frame.x() + placed.frame.width(), anchor.x() - Popover::gap);
            EXPECT_EQ(placed.frame.y() + placed.arrowCenter, anchor.y() + anchor.height() / 2);
            break;
    }
    // The popover must not cover the face it points at.
    EXPECT_FALSE(placed.frame.intersects(anchor));
    (void)centre;
}

// In the first corner case the face's middle is at x 26, so a centred body 246 wide would start at
// -97. In the second the middle is at y 842, and a body 180 tall would end at 932, below the
// screen's 900.
INSTANTIATE_TEST_SUITE_P(
    EveryEdge, PlacementTest,
    ::testing::Values(PlacementCase{ArrowEdge::bottom, QRect(700, 851, 44, 44)},
                      PlacementCase{ArrowEdge::top, QRect(700, 5, 44, 44)},
                      PlacementCase{ArrowEdge::leading, QRect(5, 400, 44, 44)},
                      PlacementCase{ArrowEdge::trailing, QRect(1391, 400, 44, 44)},
                      // Near a corner the body slides along the screen; the arrow still points
                      // at the face.
                      PlacementCase{ArrowEdge::bottom, QRect(4, 851, 44, 44)},
                      PlacementCase{ArrowEdge::leading, QRect(5, 820, 44, 44)}));

TEST(Placement, ArrowKeepsClearOfTheRoundedCornersWhenTheFaceSitsInACorner) {
    const PopoverPlacement placed = placePopover(QRect(0, 856, 20, 44), QSize(246, 100),
                                                 ArrowEdge::bottom, QRect(0, 0, 1440, 900));
    // The body stops 6 points from the screen's edge. The face's middle is at x 10, so pointing at
    // it exactly would need an arrow centre of 4, which lies within the rounded corner.
    EXPECT_EQ(placed.frame.x(), 6);
    // The least distance at which half the arrow's width still fits beside the corner's curve.
    EXPECT_GE(placed.arrowCenter, static_cast<int>(Popover::radius) + Popover::arrowWidth / 2);
}

// A bar-like window holding one popup face, on the bottom edge of the screen unless moved.
class PopupTest : public testing_support::StoreTest {
  protected:
    void SetUp() override {
        OrvaneStore& store = start();
        bar_ = std::make_unique<QWidget>();
        bar_->setWindowFlags(Qt::FramelessWindowHint);
        bar_->setGeometry(400, 846, 640, 54);
        auto* row = new QHBoxLayout(bar_.get());
        row->setContentsMargins(8, 5, 8, 5);
        auto* face = new SymbolLabel("safari.fill", 32 * 0.88);
        face->setFrame({44, 44});
        face->setColor(QColor::fromRgbF(0.44f, 0.77f, 0.97f));
        // The bar is the popup's parent and deletes it, so popup_ is a plain pointer that must not
        // be used after bar_ is reset.
        popup_ = new ColoredPopup(
            store, face,
            [this](QVBoxLayout& column, const ColoredPopup::Close& close) {
                // Runs at each opening and each rebuild. The callback handed in is kept so that a
                // test can call it later, even after the popup is gone.
                ++builds_;
                close_ = close;
                auto* heading = new QLabel(QStringLiteral("Work"));
                heading->setFont(style::font(style::TextStyle::headline));
                heading->setContentsMargins(8, 8, 8, 8);
                column.addWidget(heading);
                column.addWidget(
                    new MenuRow(QStringLiteral("Search apps…"), "magnifyingglass", [] {}));
                column.addWidget(new MenuRow(QStringLiteral("Close me"), std::nullopt, close));
            },
            bar_.get());
        popup_->setAccessibleName(QStringLiteral("Orvane menu"));
        row->addWidget(popup_);
        row->addStretch();
        // The connection holds a pointer to the fixture and lasts as long as the popup, which
        // TearDown destroys before the fixture goes.
        QObject::connect(popup_, &ColoredPopup::showingChanged,
                         [this](bool showing) { (showing ? opened_ : closed_) += 1; });
        bar_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar_.get()));
    }

    void TearDown() override {
        // Deletes the popup together with the bar; if a test has already reset it, this does
        // nothing. Events still queued then run while the fixture is alive.
        bar_.reset();
        QApplication::processEvents();
    }

    // Clicks go through the window system, as the pointer's would: while a popover is open they
    // reach it first, wherever they land. The event loop runs between press and release, as it
    // does between a person's, so a press replayed after the popover closed gets its turn.
    static void clickAt(QWidget* widget, QPoint at) {
        QWindow* window = widget->window()->windowHandle();
        // Presses on a native window take coordinates in that window, so the point is mapped from
        // the widget to its top-level window.
        const QPoint local = widget->mapTo(widget->window(), at);
        QTest::mousePress(window, Qt::LeftButton, {}, local);
        QApplication::processEvents();
        QTest::mouseRelease(window, Qt::LeftButton, {}, local);
        QApplication::processEvents();
    }
    void clickFace() { clickAt(popup_, popup_->rect().center()); }

    // Expects the popup to be closed, since the same click on an open one would close it.
    void open() {
        clickFace();
        ASSERT_TRUE(popup_->showing());
        ASSERT_NE(popup_->popover(), nullptr);
        ASSERT_TRUE(popup_->popover()->isVisible());
    }

    std::unique_ptr<QWidget> bar_;
    ColoredPopup* popup_ = nullptr;
    // The close callback from the latest build.
    ColoredPopup::Close close_;
    int builds_ = 0;
    int opened_ = 0;
    int closed_ = 0;
};

TEST_F(PopupTest, FaceClickOpensABodyOfFixedWidthOnThePopupColour) {
    // The popover is not made until the first opening.
    EXPECT_EQ(popup_->popover(), nullptr);
    EXPECT_EQ(popup_->size(), QSize(44, 44));
    open();
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(builds_, 1);
    Popover* popover = popup_->popover();
    EXPECT_EQ(popover->body()->width(), 246);
    // With the bar at the bottom the arrow adds to the height only, so the window is as wide as
    // its body.
    EXPECT_EQ(popover->width(), 246);
    // The popover's window takes its title from the popup's accessible name.
    EXPECT_EQ(popover->windowTitle(), QStringLiteral("Orvane menu"));
    // The content sits in a column 8 points in from the body's edges, its rows 2 apart.
    const auto rows = popover->content()->findChildren<MenuRow*>();
    // Fatal, because both rows are read by index below.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->mapTo(popover->body(), QPoint(0, 0)).x(), 8);
    EXPECT_EQ(rows[0]->width(), 246 - 16);
    EXPECT_EQ(rows[1]->y() - (rows[0]->y() + rows[0]->height()), 2);
    // Default popup colour is dark: white text, dark scheme.
    EXPECT_EQ(style::primary(rows[0]->palette()), QColor(Qt::white));
    EXPECT_EQ(style::primary(popover->palette()), QColor(Qt::white));
}

TEST_F(PopupTest, ClickOnTheFaceWhileOpenClosesItOnce) {
    open();
    clickFace();
    EXPECT_FALSE(popup_->showing());
    // Closing hides the popover but keeps the object, so it can still be asked about its state.
    EXPECT_FALSE(popup_->popover()->isVisible());
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(opened_, 1) << "the click that closed it must not reach the face and reopen it";
    clickFace();
    EXPECT_TRUE(popup_->showing());
    EXPECT_EQ(builds_, 2) << "the content is built afresh at each opening";
}

TEST_F(PopupTest, OnlyTheClickOnTheFaceIsKeptFromWhatItLandsOn) {
    // The window system hands a press that closed a popup on to what lies under it, unless the
    // popup says no: the face must not get the press that closed its popover, anything else must.
    open();
    clickFace();
    // The attribute tells Qt not to pass on the press that closed the popup. It can be read here
    // because the popover outlives its closing.
    EXPECT_TRUE(popup_->popover()->testAttribute(Qt::WA_NoMouseReplay));
    open();
    // Opening again must clear the attribute, or the next click outside would be swallowed as
    // well.
    EXPECT_FALSE(popup_->popover()->testAttribute(Qt::WA_NoMouseReplay));
    QWidget elsewhere;
    elsewhere.setGeometry(100, 100, 200, 200);
    elsewhere.show();
    clickAt(&elsewhere, QPoint(50, 50));
    EXPECT_FALSE(popup_->showing());
    EXPECT_FALSE(popup_->popover()->testAttribute(Qt::WA_NoMouseReplay));
}

TEST_F(PopupTest, ClickOutsideClosesIt) {
    QWidget elsewhere;
    elsewhere.setGeometry(100, 100, 200, 200);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    open();
    clickAt(&elsewhere, QPoint(50, 50));
    EXPECT_FALSE(popup_->showing());
    EXPECT_EQ(closed_, 1);
}

TEST_F(PopupTest, EscapeClosesIt) {
    open();
    QTest::keyClick(popup_->popover(), Qt::Key_Escape);
    EXPECT_FALSE(popup_->showing());
    EXPECT_EQ(closed_, 1);
}

TEST_F(PopupTest, CloseCallbackClosesOnceFromARowAndIsHarmlessLater) {
    open();
    const auto rows = popup_->popover()->content()->findChildren<MenuRow*>();
    // The second row was built with the close callback as its action.
    clickAt(rows[1], rows[1]->rect().center());
    EXPECT_FALSE(popup_->showing());
    EXPECT_EQ(closed_, 1);
    // Calling it on a closed popup must not report a second closing.
    close_();
    EXPECT_EQ(closed_, 1);
    EXPECT_FALSE(popup_->showing());
    // Once the popup is gone the callback does nothing.
    const ColoredPopup::Close stale = close_;
    // Destroys the popup. The callback was copied first and must cope without it.
    bar_.reset();
    stale();
}

TEST_F(PopupTest, ColoursFollowTheStoreWhileOpen) {
    open();
    // Nothing tells the popup to refresh: the change in the store alone must recolour the open
    // popover and its rows.
    themes::setPopupTheme(store(), ThemeRGB{0.95, 0.93, 0.80});
    const auto rows = popup_->popover()->content()->findChildren<MenuRow*>();
    EXPECT_EQ(style::primary(rows[0]->palette()), QColor(Qt::black))
        << "light popup colour, dark text";
    EXPECT_EQ(popup_->popupColor(), (ThemeRGB{0.95, 0.93, 0.80}));
    const QImage image = render(*popup_->popover());
    // Four points down is above the content, which starts 8 points in, so the sample is the
    // popup's own colour. Its lightness is about (0.95 + 0.80) / 2 × 255 = 223, over the limit of
    // 200.
    const QPoint inside(popup_->popover()->width() / 2, 4);
    EXPECT_GT(testing_support::pixel(image, inside).lightness(), 200);
}

TEST_F(PopupTest, ArrowPointsAtTheFaceFromTheBarsSideOnEveryEdge) {
    struct Case {
        const char* edge;
        ArrowEdge arrow;
        // Where the bar's window goes. It stays 640 wide on every edge, so on the right it starts
        // at 800 to end at 1440.
        QPoint barAt;
    };
    const Case cases[] = {{"Bottom", ArrowEdge::bottom, {400, 846}},
                          {"Top", ArrowEdge::top, {400, 0}},
                          {"Left", ArrowEdge::leading, {0, 300}},
                          {"Right", ArrowEdge::trailing, {800, 300}},
                          {"left", ArrowEdge::bottom, {400, 846}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        themes::edge(store(), c.edge);
        // The edge must follow the store while the popup is still closed.
        EXPECT_EQ(popup_->arrowEdge(), c.arrow);
        bar_->move(c.barAt);
        open();
        Popover* popover = popup_->popover();
        EXPECT_EQ(popover->arrowEdge(), c.arrow);
        const bool across = c.arrow == ArrowEdge::top || c.arrow == ArrowEdge::bottom;
        EXPECT_EQ(popover->width(), across ? 246 : 246 + Popover::arrowLength);
        // The tip is given in the popover's coordinates and the face in the bar's, so both are
        // taken to the screen before they are compared.
        const QPoint tip = popover->mapToGlobal(popover->arrowTip().toPoint());
        const QRect face(popup_->mapToGlobal(QPoint(0, 0)), popup_->size());
        const QRect frame = popover->geometry();
        switch (c.arrow) {
            case ArrowEdge::bottom:
                EXPECT_EQ(tip.y(), face.y() - Popover::gap);
                EXPECT_LE(frame.y() + frame.height(), face.y());
                break;
            case ArrowEdge::top:
                EXPECT_EQ(tip.y(), face.y() + face.height() + Popover::gap);
                EXPECT_GE(frame.y(), face.y() + face.height());
                break;
            case ArrowEdge::leading:
                EXPECT_EQ(tip.x(), face.x() + face.width() + Popover::gap);
                EXPECT_GE(frame.x(), face.x() + face.width());
                break;
            case ArrowEdge::trailing:
                EXPECT_EQ(tip.x(), face.x() - Popover::gap);
                EXPECT_LE(frame.x() + frame.width(), face.x());
                break;
        }
        // QRect's centre rounds down: for a face 44 wide it lies 21 from the left, while the true
        // middle is 22. Hence the tolerance of one.
        if (across)
            EXPECT_NEAR(tip.x(), face.center().x(), 1);
        else
            EXPECT_NEAR(tip.y(), face.center().y(), 1);
        // Closes it so that the next round's click opens the popup instead of closing it.
        popup_->setShowing(false);
    }
}

TEST_F(PopupTest, EdgeChangeWhileOpenMovesTheArrow) {
    open();
    EXPECT_EQ(popup_->popover()->arrowEdge(), ArrowEdge::bottom);
    // The bar moves first, so that it is already in its new place when the change of edge makes
    // the popover lay itself out again.
    bar_->move(0, 300);
    themes::edge(store(), "Left");
    EXPECT_EQ(popup_->popover()->arrowEdge(), ArrowEdge::leading);
    // The arrow now sits on a side, so its length is added to the width while the body stays 246.
    EXPECT_EQ(popup_->popover()->width(), 246 + Popover::arrowLength);
    EXPECT_TRUE(popup_->showing());
}

TEST_F(PopupTest, RebuildReplacesTheContentInPlace) {
    open();
    QWidget* before = popup_->popover()->content();
    popup_->rebuild();
    EXPECT_EQ(builds_, 2);
    // The old content is only compared by address, never used, as the rebuild has replaced it.
    EXPECT_NE(popup_->popover()->content(), before);
    EXPECT_TRUE(popup_->showing());
}

}  // namespace
}  // namespace orvane
