// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>
#include <functional>

#include "features/items.h"
#include "tests/ui_bar/bar_fixture.h"
#include "ui/bar/app_tile.h"
#include "ui/bar/bar_items.h"
#include "ui/bar/bar_strip.h"

namespace orvane {
namespace {

using bar::BarStrip;
using bar::FaceButton;

// Pins Files and Web; Terminal (pinned: Files' entry), Calculator and an app without a desktop
// entry run. The session lists them by name: Calculator, Files, scratch.
class StripTest : public testing_support::BarTest {
  protected:
    // The string that entry() returns is what ties things together: the same value stands in the
    // pins, in a group's items and in a running app, and a pin counts as running when they match.
    void SetUp() override {
        files = entry("files", "Files", "system-file-manager");
        web = entry("web", "Web", "web-browser");
        calculator = entry("calculator", "Calculator", "accessories-calculator");
        OrvaneState saved;
        Group work;
        work.name = "Work";
        saved.groups = {work};
        saved.pinned = std::vector<std::string>{files, web};
        // The apps are deliberately not in the order of their names, so the expected Calculator
        // before scratch cannot come from the order given here.
        applications.apps = {app(30, "scratch", std::nullopt, "no-such-icon"),
                             app(10, "Files", files, "system-file-manager"),
                             app(20, "Calculator", calculator, "accessories-calculator")};
        start(saved);
    }

    BarStrip& strip() { return *bar().strip(); }
    AppTile* tileOf(QWidget* widget) { return strip().appTile(widget); }

    std::string files, web, calculator;
};

TEST_F(StripTest, GroupsThenPinsThenRunningAppsThatAreNotPinned) {
    showBar();
    const auto tiles = strip().tiles();
    // One group, two pins and two running apps. Three apps run, but Files is already there as a
    // pin. The size is asserted because the lines below use fixed places in the list.
    ASSERT_EQ(tiles.size(), 1u + 2u + 2u);
    EXPECT_EQ(tiles[0], strip().groupPopup(state().groups[0].id));
    EXPECT_EQ(tiles[1], strip().pinnedTile(files));
    EXPECT_EQ(tiles[2], strip().pinnedTile(web));
    EXPECT_EQ(tiles[3], strip().runningTile(20));
    EXPECT_EQ(tiles[4], strip().runningTile(30));
    EXPECT_EQ(strip().runningTile(10), nullptr) << "the running Files is shown once, as its pin";

    EXPECT_TRUE(tileOf(tiles[1])->running()) << "its pin's mark is lit";
    EXPECT_FALSE(tileOf(tiles[2])->running());
    EXPECT_TRUE(tileOf(tiles[3])->running());
    EXPECT_TRUE(tileOf(tiles[4])->running());
    EXPECT_TRUE(tileOf(tiles[1])->hasImage());
    EXPECT_FALSE(tileOf(tiles[4])->hasImage()) << "no icon anywhere: the app symbol stands in";

    // The tile: (size + 5) square, the icon at size, the 17 × 2 mark one point under it.
    AppTile* tile = tileOf(tiles[1]);
    // At the icon size of 32 the tile is 32 + 5 = 37 on each side.
    EXPECT_EQ(tile->size(), QSize(37, 37));
    EXPECT_EQ(tile->iconRect().size(), QSizeF(32, 32));
    EXPECT_EQ(tile->markRect().size(), QSizeF(17, 2));
    // For a QRectF, bottom() is the top plus the height, so adding 1 leaves a gap of exactly one
    // point. With a QRect, whose bottom() is one less, the same sum would leave none.
    EXPECT_EQ(tile->markRect().top(), tile->iconRect().bottom() + 1);
    EXPECT_NEAR(tile->markRect().center().x(), tile->iconRect().center().x(), 0.5);
}

TEST_F(StripTest, UnpinningBringsTheRunningAppBackAtItsPlace) {
    showBar();
    // The two widgets are remembered before the change and compared by address afterwards. A tile
    // made again with the same look would fail the test.
    QWidget* webTile = strip().pinnedTile(web);
    QWidget* calculatorTile = strip().runningTile(20);
    const auto entries = strip().pinnedTile(files)->contextEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, QStringLiteral("Unpin"));
    entries[0].action();
    settle();

    const auto tiles = strip().tiles();
    // One group, the one pin left and now three running apps, since Files is no longer covered by
    // a pin.
    ASSERT_EQ(tiles.size(), 1u + 1u + 3u);
    EXPECT_EQ(strip().pinnedTile(files), nullptr);
    EXPECT_EQ(tiles[1], webTile) << "tiles still shown are kept, not made again";
    EXPECT_EQ(tiles[2], calculatorTile);
    EXPECT_EQ(tiles[3], strip().runningTile(10)) << "between Calculator and scratch, as listed";
    EXPECT_EQ(tiles[4], strip().runningTile(30));
    EXPECT_EQ(state().pinned, std::vector<std::string>{web});
}

// A pin is stored as a desktop entry. The app 30 has none, so there is nothing to store and its
// menu is empty.
TEST_F(StripTest, RunningTilesPinFromTheirMenuUnlessTheyHaveNoEntry) {
    showBar();
    EXPECT_TRUE(strip().runningTile(30)->contextEntries().empty());
    const auto entries = strip().runningTile(20)->contextEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, QStringLiteral("Pin to Orvane"));
    entries[0].action();
    settle();
    // A new pin goes to the end of the list. Its tile then changes its kind: it is found among the
    // pins, already lit, and no longer among the running apps.
    EXPECT_EQ(state().pinned, (std::vector<std::string>{files, web, calculator}));
    ASSERT_NE(strip().pinnedTile(calculator), nullptr);
    EXPECT_TRUE(tileOf(strip().pinnedTile(calculator))->running());
    EXPECT_EQ(strip().runningTile(20), nullptr);
}

// Web does not run, so its pin opens the entry. A running app is brought forward by its number,
// which also works for scratch, the one without an entry.
TEST_F(StripTest, ClicksOpenPinsAndActivateRunningApps) {
    showBar();
    click(strip().pinnedTile(web));
    EXPECT_EQ(opening.openedPaths, std::vector<std::string>{web});
    click(strip().runningTile(30));
    EXPECT_EQ(applications.activated, std::vector<std::int64_t>{30});
}

// The group holds Calculator (running) and Web (not running); Files is pinned and runs.
TEST_F(StripTest, PinsAndGroupItemsOfRunningAppsBringThemForwardInsteadOfLaunching) {
    // The stored group is changed and put back under its own id before the bar is shown, so the
    // strip is filled with these items from the start.
    Group work = state().groups[0];
    work.items = {calculator, web};
    items::putGroup(store(), work);
    showBar();
    struct Case {
        const char* click;
        std::function<void()> act;
        std::vector<std::int64_t> activated;
        std::vector<std::string> opened;
    };
    // Makes the action for one row of the group. The popup and the row are looked up when the
    // action runs, not when the table is built, because rows can be made again in between. The
    // title is kept as a bare pointer, which is fine for the literals given here.
    const auto groupRow = [this](const char* title) {
        return [this, title] {
            ColoredPopup* group = strip().groupPopup(state().groups[0].id);
            open(group);
            MenuRow* item = row(group, QString::fromLatin1(title));
            ASSERT_NE(item, nullptr);
            click(item);
        };
    };
    const std::vector<Case> cases{
        {"running pin", [this] { click(strip().pinnedTile(files)); }, {10}, {}},
        {"pin that does not run", [this] { click(strip().pinnedTile(web)); }, {}, {web}},
        {"group item that runs", groupRow("Calculator"), {20}, {}},
        {"group item that does not run", groupRow("Web"), {}, {web}},
    };
    // Both records are emptied before each case and both are compared after it. The running pin
    // must give {10} and no opened path, so launching the app in addition to bringing it forward
    // would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        applications.activated.clear();
        opening.openedPaths.clear();
        c.act();
        settle();
        EXPECT_EQ(applications.activated, c.activated);
        EXPECT_EQ(opening.openedPaths, c.opened);
    }
}

TEST_F(StripTest, HelpAndAccessibleNamesNameEachTile) {
    showBar();
    struct Expected {
        QWidget* tile;
        const char* name;
    };
    for (const auto& [tile, name] :
         {Expected{strip().pinnedTile(files), "Files"}, Expected{strip().pinnedTile(web), "Web"},
          Expected{strip().runningTile(20), "Calculator"},
          Expected{strip().runningTile(30), "scratch"}}) {
        // The name tells which tile failed, as all four go through the same checks.
        SCOPED_TRACE(name);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->toolTip(), QString::fromUtf8(name));
        EXPECT_EQ(tile->accessibleName(), QString::fromUtf8(name));
    }
    applications.apps.push_back(app(40, "", std::nullopt, ""));
    // Takes the name away altogether. The tile then has to show the general word "Application", or
    // its tooltip would have nothing to say.
    applications.apps.back().localizedName.reset();
    // Makes the strip read the list of running apps again; the new tile is there as soon as this
    // returns.
    store().tick();
    ASSERT_NE(strip().runningTile(40), nullptr);
    EXPECT_EQ(strip().runningTile(40)->toolTip(), QStringLiteral("Application"));
}

TEST_F(StripTest, AnUnchangedListRebuildsNothingAndANewAppAddsOneTile) {
    showBar();
    // Both counters are compared with these first values, so the test does not depend on how often
    // the strip was built while the bar was being shown.
    const int rebuilds = strip().rebuilds();
    const int created = strip().created();
    store().tick();
    settle();
    EXPECT_EQ(strip().rebuilds(), rebuilds);
    EXPECT_EQ(strip().created(), created);

    // This app has the same entry as the Web pin. It changes only the mark under that pin and
    // leaves both counters as they were.
    applications.apps.push_back(app(50, "Web", web, "web-browser"));
    store().tick();
    EXPECT_EQ(strip().created(), created) << "a pinned app starting only lights its pin";
    EXPECT_EQ(strip().rebuilds(), rebuilds);
    EXPECT_TRUE(tileOf(strip().pinnedTile(web))->running());

    // Editor matches no pin, so the strip is rebuilt once. Exactly one tile is made, which means
    // that all the others were taken over.
    applications.apps.push_back(app(60, "Editor", std::nullopt, ""));
    store().tick();
    EXPECT_EQ(strip().created(), created + 1);
    EXPECT_EQ(strip().rebuilds(), rebuilds + 1);
}

// A rebuild must not replace the popup a person is looking at. It is compared by address after a
// new app has joined the strip, and it must still be open.
TEST_F(StripTest, AnOpenGroupPopupSurvivesChangesElsewhereAndShowsNewItems) {
    showBar();
    ColoredPopup* group = strip().groupPopup(state().groups[0].id);
    open(group);
    ASSERT_TRUE(group->showing());
    applications.apps.push_back(app(60, "Editor", std::nullopt, ""));
    store().tick();
    EXPECT_EQ(strip().groupPopup(state().groups[0].id), group);
    EXPECT_TRUE(group->showing());

    Group changed = state().groups[0];
    // The group keeps its id, so the open popup belongs to it still. The new row has to appear
    // without closing and opening the popup.
    changed.items = {"https://example.org/"};
    items::putGroup(store(), changed);
    ASSERT_NE(row(group, QStringLiteral("example.org")), nullptr);
}

TEST_F(StripTest, TheWheelScrollsTheStripAlongTheBar) {
    OrvaneState many = state();
    std::vector<std::string> pins;
    // There must be more tiles than fit. At 37 points each, 60 pins need at least 2220 points,
    // well over the width of a 1440 wide screen; without that there would be nothing to scroll.
    for (int i = 0; i < 60; ++i)
        pins.push_back(entry("app" + std::to_string(i), "App " + std::to_string(i), "system-run"));
    many.pinned = pins;
    ASSERT_TRUE(store().save(many));
    showBar();
    QScrollBar* scroll = strip().horizontalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    QWidget* viewport = strip().viewport();
    const QPointF at = viewport->rect().center();
    // One notch of an ordinary wheel is 120 units, negative for turning it down. The pixel
    // distance is left null, so the strip has only the angle to go by, and it must turn this
    // upright movement into a sideways one of 48 points.
    QWheelEvent down(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    EXPECT_EQ(scroll->value(), 48);
    // Two notches back are more than the one notch forward, so the value has to stop at 0, the
    // start of the strip.
    QWheelEvent up(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    EXPECT_EQ(scroll->value(), 0);
}

// Only the tiles follow the icon size: 40 + 5 = 45 on each side. The search button stays at 44,
// and the strip's height of 48 still has room for the larger tiles.
TEST_F(StripTest, IconSizeSizesEveryTileAndKeepsTheFaces) {
    showBar();
    themes::setIconSize(store(), 40);
    settle();
    EXPECT_EQ(tileOf(strip().pinnedTile(files))->size(), QSize(45, 45));
    EXPECT_EQ(tileOf(strip().runningTile(20))->iconRect().size(), QSizeF(40, 40));
    EXPECT_EQ(bar().searchButton()->size(), QSize(44, 44));
    EXPECT_EQ(strip().height(), 48);
}

}  // namespace
}  // namespace orvane
