// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/ui_bar/bar_fixture.h"
#include "ui/bar/app_tile.h"
#include "ui/bar/bar_clock.h"
#include "ui/bar/bar_items.h"
#include "ui/bar/bar_strip.h"
#include "ui/bar/text_block.h"
#include "ui/style/symbol_label.h"

namespace orvane {
namespace {

// The expected axis is written out by hand next to the edge, so the tests check how the bar reads
// the name instead of repeating its rule.
struct EdgeCase {
    const char* edge;
    bool vertical;
};

class BarLayoutTest : public testing_support::BarTest,
                      public ::testing::WithParamInterface<EdgeCase> {
  protected:
    // One group and one pinned app give the strip exactly two tiles. The battery text is set after
    // start but before showBar, and the fixture's callback reads it at the time of the call.
    void SetUp() override {
        OrvaneState saved;
        saved.edge = GetParam().edge;
        Group work;
        work.name = "Work";
        work.symbol = "star.fill";
        saved.groups = {work};
        saved.pinned = std::vector<std::string>{entry("files", "Files", "system-file-manager")};
        start(saved);
        batteryLevel = "75%";
    }

    // Where an item starts and ends along the bar, and its centre across it.
    int along(QWidget* item) const { return vertical() ? item->y() : item->x(); }
    // Position plus size is one past the last pixel, so a gap is a plain difference;
    // QRect::right() would be one less.
    int alongEnd(QWidget* item) const {
        return vertical() ? item->y() + item->height() : item->x() + item->width();
    }
    // Dividing by 2.0 keeps half pixels: a separator 29 high has its middle at 14.5, not 14.
    double across(QWidget* item) const {
        return vertical() ? item->x() + item->width() / 2.0 : item->y() + item->height() / 2.0;
    }
    bool vertical() const { return GetParam().vertical; }
};

TEST_P(BarLayoutTest, ItemsInOrderWithTheirSizes) {
    Bar& shown = showBar();
    EXPECT_EQ(shown.vertical(), vertical());
    EXPECT_EQ(vertical() ? shown.width() : shown.height(), 54);
    // The fixture sets the window's size itself, so the check above could pass on that alone; the
    // size hint is the bar's own answer.
    EXPECT_EQ(vertical() ? shown.sizeHint().width() : shown.sizeHint().height(), 54);

    const std::vector<QWidget*> items = shown.items();
    // Stops the test here on a wrong count, because the lines below index up to 9. Items 2 and 4,
    // the separators, are checked by size further down.
    ASSERT_EQ(items.size(), 10u) << "menu, search, separator, strip, separator, planner, pet, "
                                    "wallet, battery, clock";
    EXPECT_EQ(items[0], shown.mainMenu());
    EXPECT_EQ(items[1], shown.searchButton());
    EXPECT_EQ(items[3], shown.strip());
    EXPECT_EQ(items[5], shown.plannerButton());
    EXPECT_EQ(items[6], shown.petMenu());
    EXPECT_EQ(items[7], shown.wallet());
    EXPECT_EQ(items[8], shown.battery());
    EXPECT_EQ(items[9], shown.clock());

    // 8 points in from both ends, then items 8 apart in a row and 6 apart in a column; the strip
    // takes what the fixed items leave.
    const int spacing = vertical() ? 6 : 8;
    EXPECT_EQ(along(items.front()), 8);
    EXPECT_EQ(alongEnd(items.back()), (vertical() ? shown.height() : shown.width()) - 8)
        << "the strip takes the rest";
    // Starts at 1 because each item is compared with the one before. The menu runs from 8 to 52,
    // so search starts at 60 in a row and at 58 in a column.
    for (std::size_t i = 1; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(along(items[i]), alongEnd(items[i - 1]) + spacing);
        // 27 is half of 54. An odd size cannot sit exactly there: a separator 29 high lands at
        // 26.5 or 27.5, hence the half-pixel tolerance.
        EXPECT_NEAR(across(items[i]), 27, 0.5) << "centred across the bar";
    }

    for (QWidget* face : {items[0], items[1], items[5], items[6]})
        EXPECT_EQ(face->size(), QSize(44, 44));
    for (QWidget* separator : {items[2], items[4]})
        EXPECT_EQ(separator->size(), vertical() ? QSize(30, 1) : QSize(1, 29));
    if (vertical())
        EXPECT_EQ(shown.strip()->width(), 46);
    else
        EXPECT_EQ(shown.strip()->height(), 48);
    // A loose bound that serves both axes, 900 long in a column and 1440 in a row.
    EXPECT_GT(vertical() ? shown.strip()->height() : shown.strip()->width(), 600)
        << "the strip is unbounded along the bar";
}

TEST_P(BarLayoutTest, GroupsClockAndBatteryTakeTheFormOfTheAxis) {
    Bar& shown = showBar();
    const auto tiles = shown.strip()->tiles();
    ASSERT_EQ(tiles.size(), 2u);
    // The cast gives null for any other widget type, and the assertion then ends the test before
    // the pointer is used.
    auto* group = dynamic_cast<ColoredPopup*>(tiles[0]);
    ASSERT_NE(group, nullptr);
    // Checked for both axes, since in a column the face has no name and these two are where it can
    // still be found.
    EXPECT_EQ(group->toolTip(), QStringLiteral("Work"));
    EXPECT_EQ(group->accessibleName(), QStringLiteral("Work"));
    if (vertical()) {
        auto* face = dynamic_cast<SymbolLabel*>(group->label());
        ASSERT_NE(face, nullptr) << "a column shows the group's symbol only";
        EXPECT_EQ(face->symbol(), "star.fill");
        EXPECT_EQ(face->size(), QSize(44, 44));
    } else {
        auto* face = dynamic_cast<bar::GroupFace*>(group->label());
        ASSERT_NE(face, nullptr) << "a row shows symbol and name";
        EXPECT_EQ(face->name(), QStringLiteral("Work"));
    }

    // The strip's own stack: 2 points in at the start, its tiles centred across it.
    const bar::BarStrip* strip = shown.strip();
    EXPECT_EQ(vertical() ? tiles[0]->y() : tiles[0]->x(), 2);
    const int spacing = vertical() ? 6 : 8;
    EXPECT_EQ(
        vertical() ? tiles[1]->y() : tiles[1]->x(),
        (vertical() ? tiles[0]->y() + tiles[0]->height() : tiles[0]->x() + tiles[0]->width()) +
            spacing);
    // The middle is taken from the strip's own thickness: 23 for a column strip 46 wide, 24 for a
    // row strip 48 high.
    for (QWidget* tile : tiles) {
        const double centre =
            vertical() ? tile->x() + tile->width() / 2.0 : tile->y() + tile->height() / 2.0;
        EXPECT_NEAR(centre, (vertical() ? strip->width() : strip->height()) / 2.0, 0.5);
    }

    bar::BarClock* clock = shown.clock();
    EXPECT_EQ(clock->vertical(), vertical());
    // isVisible() is true only once the window itself is shown, so these checks depend on showBar
    // having run. The compact block stands in for the other two, never beside them.
    EXPECT_EQ(clock->compactBlock()->isVisible(), vertical());
    EXPECT_EQ(clock->timeBlock()->isVisible(), !vertical());
    EXPECT_EQ(clock->dateBlock()->isVisible(), !vertical());
    if (!vertical()) {
        // Two lines, right-aligned, one point apart.
        const QRect time = clock->timeBlock()->geometry();
        const QRect date = clock->dateBlock()->geometry();
        // QRect::right() is the last pixel inside, so a flush block ends at width minus 1.
        EXPECT_EQ(time.right(), clock->width() - 1);
        EXPECT_EQ(date.right(), clock->width() - 1);
        // bottom() is the last row of the time, so plus 1 would touch it and plus 2 leaves one
        // point free.
        EXPECT_EQ(date.top(), time.bottom() + 2);
    } else {
        EXPECT_LE(clock->width(), 54);
    }
    // The text set in SetUp arrives unchanged.
    EXPECT_EQ(shown.battery()->text(), QStringLiteral("75%"));
    if (vertical()) {
        EXPECT_GT(shown.battery()->height(), shown.battery()->width() / 2)
            << "symbol above the text";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEdge, BarLayoutTest,
                         ::testing::Values(EdgeCase{"Bottom", false}, EdgeCase{"Top", false},
                                           EdgeCase{"Left", true}, EdgeCase{"Right", true},
                                           // Only the exact names make a column.
                                           EdgeCase{"left", false}, EdgeCase{"RIGHT", false},
                                           EdgeCase{"", false}),
                         [](const auto& info) {
                             // Test names may not be empty, so the empty edge is called "Empty". A
                             // first letter from 'a' up adds a suffix: "left" becomes
                             // "leftLowerCase", while "RIGHT" stays as it is.
                             const std::string edge = info.param.edge;
                             return edge.empty() ? std::string("Empty")
                                                 : edge + (edge[0] >= 'a' ? "LowerCase" : "");
                         });

}  // namespace
}  // namespace orvane
