// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "features/pets.h"
#include "tests/ui_bar/bar_fixture.h"
#include "ui/bar/bar_strip.h"
#include "ui/bar/text_block.h"

namespace orvane {
namespace {

// The texts a popup shows, in order: headings, rows and notes.
QStringList texts(ColoredPopup* popup) {
    // A popup that has not been opened yet may have no popover or content. It gives an empty list,
    // so a test fails on its comparison and does not crash.
    QStringList shown;
    if (!popup->popover() || !popup->popover()->content())
        return shown;
    // Only direct children are taken, so the parts inside a row are not listed a second time. Qt
    // returns them in the order of the parent's child list. A child that is neither a row nor a
    // text block is written as a dash, which is how separators appear in the expected lists.
    for (QWidget* child :
         popup->popover()->content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* row = dynamic_cast<MenuRow*>(child))
            shown.append(row->text());
        else if (auto* block = dynamic_cast<TextBlock*>(child))
            shown.append(block->text());
        else
            shown.append(QStringLiteral("—"));
    }
    return shown;
}

// The tests pick the groups by their place: 0 is the empty one, 1 is Reading with a web address
// and a folder. SetUp does not show the bar, so a test can still change the stored state first.
class PopupsTest : public testing_support::BarTest {
  protected:
    void SetUp() override {
        OrvaneState saved;
        Group empty;
        empty.name = "Later";
        Group reading;
        reading.name = "Reading";
        reading.items = {"https://news.example.com/today", "/home/tester/Books/"};
        saved.groups = {empty, reading};
        saved.pinned = std::vector<std::string>{};
        start(saved);
    }

    // Works on a copy of the current state, so the groups stay as they are. A failed ASSERT leaves
    // only this function, not the test that called it, but the test is still marked as failed.
    void startWithEdge(const std::string& edge) {
        OrvaneState copy = state();
        copy.edge = edge;
        ASSERT_TRUE(store().save(copy));
    }
};

TEST_F(PopupsTest, MainMenuRowsInOrderWithTheStoredEdgeChecked) {
    showBar();
    EXPECT_EQ(bar().mainMenu()->toolTip(), QStringLiteral("Orvane menu"));
    EXPECT_EQ(bar().mainMenu()->accessibleName(), QStringLiteral("Orvane menu"));
    open(bar().mainMenu());
    EXPECT_EQ(texts(bar().mainMenu()),
              (QStringList{
                  QStringLiteral("Search apps\u2026"), QStringLiteral("Orvane settings\u2026"),
                  QStringLiteral("Pivlo reminders"), QStringLiteral("Command Center"),
                  QStringLiteral("—"), QStringLiteral("Taskbar position"), QStringLiteral("Bottom"),
                  QStringLiteral("Top"), QStringLiteral("Left"), QStringLiteral("Right"),
                  QStringLiteral("—"), QStringLiteral("Restore Dock & Quit")}));
    // No edge was chosen in SetUp, so the default one, Bottom, has the check mark and the other
    // three an empty circle.
    const std::pair<const char*, const char*> icons[] = {
        {"Search apps\u2026", "magnifyingglass"},
        {"Orvane settings\u2026", "slider.horizontal.3"},
        {"Pivlo reminders", "dice.fill"},
        {"Command Center", "terminal.fill"},
        {"Bottom", "checkmark.circle.fill"},
        {"Top", "circle"},
        {"Left", "circle"},
        {"Right", "circle"},
        {"Restore Dock & Quit", "power"},
    };
    for (const auto& [title, icon] : icons) {
        SCOPED_TRACE(title);
        MenuRow* found = row(bar().mainMenu(), QString::fromUtf8(title));
        ASSERT_NE(found, nullptr);
        // The comparison is with an optional, so a row without an icon fails here as a plain
        // mismatch.
        EXPECT_EQ(found->icon(), std::optional<std::string>(icon));
    }
}

// Edges are compared letter by letter, so "left" is not "Left". The layout falls back to the
// bottom, but the check mark follows the stored text, and so not even the Bottom row is checked.
TEST_F(PopupsTest, AnEdgeInOtherLettersChecksNothingAndLaysOutAsABottomBar) {
    startWithEdge("left");
    showBar();
    EXPECT_FALSE(bar().vertical());
    open(bar().mainMenu());
    for (const char* choice : {"Bottom", "Top", "Left", "Right"}) {
        SCOPED_TRACE(choice);
        EXPECT_EQ(row(bar().mainMenu(), QString::fromLatin1(choice))->icon(),
                  std::optional<std::string>("circle"));
    }
}

// One click has three effects: the menu closes, the edge is stored, and the bar that is already on
// screen turns without being made anew by the test.
TEST_F(PopupsTest, ChoosingAnEdgeClosesTheMenuStoresItAndTurnsTheBar) {
    showBar();
    open(bar().mainMenu());
    click(row(bar().mainMenu(), QStringLiteral("Left")));
    EXPECT_FALSE(bar().mainMenu()->showing());
    EXPECT_EQ(state().edge, "Left");
    EXPECT_TRUE(bar().vertical());
    // The bar has just turned, so it is placed again before its strip is measured.
    place();
    EXPECT_EQ(bar().strip()->width(), 46);
    open(bar().mainMenu());
    EXPECT_EQ(row(bar().mainMenu(), QStringLiteral("Left"))->icon(),
              std::optional<std::string>("checkmark.circle.fill"));
    // With the bar on the left, the popover opens to its right, so the arrow sits on the side that
    // faces the bar.
    EXPECT_EQ(bar().mainMenu()->popover()->arrowEdge(), ArrowEdge::leading);
}

TEST_F(PopupsTest, EveryMainMenuRowClosesThenCallsTheShell) {
    showBar();
    const std::pair<const char*, const char*> rows[] = {
        {"Search apps\u2026", "openLauncher"},     {"Orvane settings\u2026", "openSettings"},
        {"Pivlo reminders", "openPivloSignal"},    {"Command Center", "openCommandCenter"},
        {"Restore Dock & Quit", "restoreAndQuit"},
    };
    for (const auto& [title, call] : rows) {
        SCOPED_TRACE(title);
        // The record is emptied for each row. The check below can then ask for exactly one call,
        // which also shows that a row does not set off a second one.
        actions.calls.clear();
        open(bar().mainMenu());
        click(row(bar().mainMenu(), QString::fromUtf8(title)));
        EXPECT_FALSE(bar().mainMenu()->showing());
        EXPECT_EQ(actions.calls, std::vector<std::string>{call});
    }
}

// These two act directly, with no popup between. The calls are compared as a list, so their order
// counts too.
TEST_F(PopupsTest, SearchAndPlannerButtonsCallTheShell) {
    showBar();
    EXPECT_EQ(bar().searchButton()->toolTip(), QStringLiteral("Search apps"));
    EXPECT_EQ(bar().plannerButton()->toolTip(), QStringLiteral("Pivlo"));
    click(bar().searchButton());
    click(bar().plannerButton());
    EXPECT_EQ(actions.calls, (std::vector<std::string>{"openLauncher", "openPivloSignal"}));
}

// Feeding is the exception among the rows: it keeps its popup open. The reaction comes in right
// after the feed row and pushes the settings row down by one.
TEST_F(PopupsTest, FeedingKeepsThePetPopupOpenWithTheReaction) {
    showBar();
    EXPECT_EQ(bar().petMenu()->accessibleName(), QStringLiteral("Pet menu"));
    EXPECT_TRUE(bar().petMenu()->toolTip().isEmpty());
    open(bar().petMenu());
    EXPECT_EQ(texts(bar().petMenu()),
              (QStringList{QStringLiteral("Bert"), QStringLiteral("Feed Bert"),
                           QStringLiteral("Pet Shop & Settings")}));
    click(row(bar().petMenu(), QStringLiteral("Feed Bert")));
    // Lets the popup be built again before its texts are read.
    settle();
    EXPECT_TRUE(bar().petMenu()->showing());
    EXPECT_TRUE(bar().petMenu()->popover()->isVisible());
    EXPECT_EQ(texts(bar().petMenu()),
              (QStringList{QStringLiteral("Bert"), QStringLiteral("Feed Bert"),
                           QStringLiteral("Squeak!"), QStringLiteral("Pet Shop & Settings")}));
    // Snacks are counted under the pet's key, "mouse", and not under its name, Bert. Feeding ends
    // in the stored state, so the shell hears nothing of it.
    EXPECT_EQ(state().snacks.at("mouse"), 1);
    EXPECT_TRUE(actions.calls.empty());
}

TEST_F(PopupsTest, PetShopAndSettingsClosesThePopupAndOpensSettings) {
    showBar();
    open(bar().petMenu());
    click(row(bar().petMenu(), QStringLiteral("Pet Shop & Settings")));
    EXPECT_FALSE(bar().petMenu()->showing());
    EXPECT_EQ(actions.calls, std::vector<std::string>{"openSettings"});
}

// The state changes while the bar is on screen. The face has to follow the save at once, as
// nothing is settled between the save and the check.
TEST_F(PopupsTest, ThePetFaceAndPopupFollowTheEquippedPetAndItsName) {
    showBar();
    OrvaneState copy = state();
    copy.owned.insert("frog");
    copy.equipped = "frog";
    copy.names["frog"] = "Kermit";
    ASSERT_TRUE(store().save(copy));
    // The text is read through Qt's property system, so the test does not need to know the label's
    // class.
    EXPECT_EQ(bar().petMenu()->label()->property("text").toString(), QStringLiteral("\U0001F438"));
    open(bar().petMenu());
    // Only the heading and the feed row carry the pet's name, so the rest of the list is left out.
    EXPECT_EQ(texts(bar().petMenu()).mid(0, 2),
              (QStringList{QStringLiteral("Kermit"), QStringLiteral("Feed Kermit")}));
}

// The note takes the place of the rows, and the heading stays. The popover's window title is the
// group's name as well.
TEST_F(PopupsTest, AnEmptyGroupShowsItsNameAndEmptyGroup) {
    showBar();
    ColoredPopup* group = bar().strip()->groupPopup(state().groups[0].id);
    open(group);
    EXPECT_EQ(texts(group), (QStringList{QStringLiteral("Later"), QStringLiteral("Empty group")}));
    EXPECT_EQ(group->popover()->windowTitle(), QStringLiteral("Later"));
}

TEST_F(PopupsTest, AGroupRowClosesThePopupThenOpensItsItem) {
    showBar();
    ColoredPopup* group = bar().strip()->groupPopup(state().groups[1].id);
    open(group);
    EXPECT_EQ(texts(group),
              (QStringList{QStringLiteral("Reading"), QStringLiteral("news.example.com"),
                           QStringLiteral("Books")}));
    EXPECT_FALSE(row(group, QStringLiteral("Books"))->icon().has_value());
    click(row(group, QStringLiteral("news.example.com")));
    EXPECT_FALSE(group->showing());
    EXPECT_EQ(opening.openedUrls, std::vector<std::string>{"https://news.example.com/today"});
    // The first click closed the popup, so it has to be opened again for the second row.
    open(group);
    click(row(group, QStringLiteral("Books")));
    EXPECT_EQ(opening.openedPaths, std::vector<std::string>{"/home/tester/Books/"});
}

}  // namespace
}  // namespace orvane
