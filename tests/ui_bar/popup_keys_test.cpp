// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "tests/ui_bar/bar_fixture.h"
#include "tests/ui_bar/shots.h"
#include "tests/ui_style/accessibility_tree.h"
#include "tests/ui_style/focus_chain.h"
#include "ui/bar/bar_strip.h"

namespace orvane {
namespace {

// The bar's popups worked from the keyboard alone, as after opening the main menu from the tray
// item: keys go where the window system sends them, to the open popup's focused row.
class PopupKeysTest : public testing_support::BarTest {
  protected:
    // One group and an explicitly empty list of pins. No edge and no pet are set, so the tests
    // work with the defaults: the bar at the bottom, and the mouse called Bert.
    void SetUp() override {
        OrvaneState saved;
        Group reading;
        reading.name = "Reading";
        reading.items = {"https://news.example.com/today", "/home/tester/Books/"};
        saved.groups = {reading};
        saved.pinned = std::vector<std::string>{};
        start(saved);
        showBar();
    }

    static void press(Qt::Key key) { testing_support::pressKey(key); }

    // The titles of the lit rows: at most one.
    static QStringList lit(ColoredPopup* popup) {
        // All rows are gone through instead of stopping at the first lit one. A comparison with a
        // list of one title therefore also fails when two rows are lit at once. A popup without a
        // popover or content gives an empty list.
        QStringList titles;
        if (!popup->popover() || !popup->popover()->content())
            return titles;
        for (MenuRow* candidate : popup->popover()->content()->findChildren<MenuRow*>()) {
            if (candidate->highlighted())
                titles.append(testing_support::readText(candidate->text()));
        }
        return titles;
    }
};

// Opening from the keyboard lights the first row, and five steps down reach Top. Return then acts
// on the lit row just as a click would.
TEST_F(PopupKeysTest, ArrowToTopAndReturnMovesTheBar) {
    ColoredPopup* menu = bar().mainMenu();
    menu->openFromKeyboard();
    settle();
    ASSERT_TRUE(menu->showing());
    EXPECT_EQ(lit(menu), QStringList{QStringLiteral("Search apps\u2026")});
    // Bottom comes straight after Command Center: the arrows pass over the separator and the
    // "Taskbar position" heading that stand between them.
    const char* down[] = {"Orvane settings\u2026", "Pivlo reminders", "Command Center", "Bottom",
                          "Top"};
    for (const char* title : down) {
        press(Qt::Key_Down);
        EXPECT_EQ(lit(menu), QStringList{QString::fromUtf8(title)});
    }
    // The picture has to be taken before Return, which closes the menu and moves the bar. The
    // larger margin below the popover leaves room for the bar, which is still at the bottom.
    const QRect shown = menu->popover()->geometry().adjusted(-24, -24, 24, 80);
    EXPECT_TRUE(testing_support::writeShot(QStringLiteral("bar-main-menu-keyboard"), shown,
                                           {&bar(), menu->popover()}));
    press(Qt::Key_Return);
    EXPECT_FALSE(menu->showing());
    EXPECT_EQ(state().edge, "Top");
    // The bar stores the edge itself, so the shell is not called for it.
    EXPECT_TRUE(actions.calls.empty());
}

// Up from the first row lands on the last, and Down from there on the first again. Escape leaves
// with a row lit, so the checks on the calls and the edge show that lighting a row does not choose
// it.
TEST_F(PopupKeysTest, TheArrowsGoRoundAndEscapeClosesWithoutActing) {
    ColoredPopup* menu = bar().mainMenu();
    menu->openFromKeyboard();
    settle();
    press(Qt::Key_Up);
    EXPECT_EQ(lit(menu), QStringList{QStringLiteral("Restore Dock & Quit")});
    press(Qt::Key_Down);
    EXPECT_EQ(lit(menu), QStringList{QStringLiteral("Search apps\u2026")});
    press(Qt::Key_Escape);
    EXPECT_FALSE(menu->showing());
    EXPECT_FALSE(menu->popover()->isVisible());
    EXPECT_TRUE(actions.calls.empty());
    EXPECT_EQ(state().edge, "Bottom");
}

// Feeding changes the stored state, and the popup is built again while it is open. The lit row is
// compared by its title, since the row after feeding need not be the same object as before.
TEST_F(PopupKeysTest, SpaceFeedsAndTheKeyboardStaysOnTheRowOfTheRebuiltPopup) {
    ColoredPopup* pet = bar().petMenu();
    pet->openFromKeyboard();
    settle();
    EXPECT_EQ(lit(pet), QStringList{QStringLiteral("Feed Bert")});
    press(Qt::Key_Space);
    EXPECT_EQ(state().snacks.at("mouse"), 1);
    ASSERT_TRUE(pet->showing());
    EXPECT_EQ(lit(pet), QStringList{QStringLiteral("Feed Bert")});
    // The reaction now stands between the two rows. It is a note and not a stop for the arrows, so
    // a single Down reaches "Pet Shop & Settings", which is why Return opens the settings.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(pet->showing());
    EXPECT_EQ(actions.calls, std::vector<std::string>{"openSettings"});
}

// The first row is the web address and the second the folder. Space works like Return here, and
// the path is handed on as it was stored, with its slash at the end.
TEST_F(PopupKeysTest, AGroupRowOpensWithSpace) {
    ColoredPopup* group = bar().strip()->groupPopup(state().groups[0].id);
    group->openFromKeyboard();
    settle();
    EXPECT_EQ(lit(group), QStringList{QStringLiteral("news.example.com")});
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    EXPECT_FALSE(group->showing());
    EXPECT_EQ(opening.openedPaths, std::vector<std::string>{"/home/tester/Books/"});
}

TEST_F(PopupKeysTest, ThePointerTakesTheHighlightAndTheArrowsGoOnOnceItLeaves) {
    ColoredPopup* menu = bar().mainMenu();
    menu->openFromKeyboard();
    settle();
    MenuRow* top = row(menu, QStringLiteral("Top"));
    ASSERT_NE(top, nullptr);
    // The event carries the same point three times: in the row, in its window and on the screen.
    // It is sent straight to the row, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), top->mapTo(top->window(), QPointF(5, 5)),
                      top->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(top, &enter);
    EXPECT_EQ(lit(menu), QStringList{QStringLiteral("Top")}) << "one row lit, the pointer's";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(top, &leave);
    EXPECT_TRUE(lit(menu).isEmpty());
    // Nothing is lit after the pointer has left, but its place is remembered. Down goes on from
    // Top to Left; had the place been lost, the arrows would begin elsewhere in the menu.
    press(Qt::Key_Down);
    EXPECT_EQ(lit(menu), QStringList{QStringLiteral("Left")});
}

TEST_F(PopupKeysTest, TheFaceOpensWithSpaceAndGetsTheFocusBack) {
    // The window has to be active first. Qt gives out a focus widget only for the active window,
    // and both the key press and the last check rely on it.
    bar().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar()));
    ColoredPopup* menu = bar().mainMenu();
    menu->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(menu->showing());
    EXPECT_EQ(lit(menu), QStringList{QStringLiteral("Search apps\u2026")});
    press(Qt::Key_Escape);
    EXPECT_FALSE(menu->showing());
    EXPECT_EQ(QApplication::focusWidget(), menu);
}

// Goes through the bar as a screen reader would, by name and role. The two saves build on each
// other: the first brings the reminder, the second switches the battery on.
TEST_F(PopupKeysTest, AReaderHearsEveryItemOfTheBar) {
    using testing_support::Spoken;
    // A reminder due, for the badge; the battery shown.
    OrvaneState dueNow = state();
    Occurrence due;
    due.id = "g-1";
    due.goalID = Uuid::random();
    due.title = "Stretch";
    due.due = clock.now() - 60;
    dueNow.history.push_back(due);
    ASSERT_TRUE(store().save(dueNow));
    timers.fireAll();
    batteryLevel = "80%";
    // The state is read again after the first save, so the reminder stored there is not lost when
    // this copy is written back.
    OrvaneState shown = state();
    shown.showBattery = true;
    ASSERT_TRUE(store().save(shown));
    settle();

    const std::vector<Spoken> tree = testing_support::readTree(bar());
    // The result holds the expected items that were not found, so an empty list means that all of
    // them are there. The wallet is read as a whole phrase and not as a bare number.
    EXPECT_EQ(testing_support::missingFrom(
                  tree, {{"Orvane menu", QAccessible::Button, ""},
                         {"Search apps", QAccessible::Button, ""},
                         {"Reading", QAccessible::Button, ""},
                         {"Pivlo", QAccessible::Button, ""},
                         {"Pet menu", QAccessible::Button, ""},
                         {"Coin wallet, 0.00 coins", QAccessible::StaticText, ""},
                         {"80%", QAccessible::StaticText, ""},
                         {"12:00 AM, Jan 1", QAccessible::StaticText, ""}}),
              std::vector<Spoken>{});
    // The badge is no item of its own but the description of the planner button. The flag stays
    // false when no widget has that name, so a missing button fails the test just like a wrong
    // count.
    bool badgeRead = false;
    for (QWidget* child : bar().findChildren<QWidget*>()) {
        if (child->accessibleName() == QStringLiteral("Pivlo"))
            badgeRead = QAccessible::queryAccessibleInterface(child)->text(
                            QAccessible::Description) == QStringLiteral("1 due");
    }
    EXPECT_TRUE(badgeRead) << "the due badge is read with the planner button";
}

}  // namespace
}  // namespace orvane
