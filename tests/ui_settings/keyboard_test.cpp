// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window from the keyboard alone: every control a Tab stop in reading order, worked
// with Space and the arrows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "features/pets.h"
#include "features/themes.h"
#include "tests/ui_settings/settings_fixture.h"
#include "tests/ui_style/focus_chain.h"
#include "tests/ui_style/pictures.h"
#include "ui/settings/pet_card.h"

namespace orvane {
namespace {

using testing_support::chainFrom;
using testing_support::described;
using testing_support::render;
using testing_support::tabChain;
using testing_support::unreached;
using testing_support::writePicture;

// Gives each test a settings window whose saved state holds one group of two items, 5000.00 coins
// and a bought frog. A test calls openActive first and sends keys after that, because Qt reports a
// focus widget only while one of the application's windows is active.
class SettingsKeyboardTest : public testing_support::SettingsTest {
  protected:
    void SetUp() override {
        // The expected Tab orders below follow from this state. The frog is owned, so its card
        // offers "Equip" and "Name" instead of a price, and 500'000 cents cover the dearest pet in
        // the list at 400.00 coins. A smaller wallet would disable some Buy buttons, and Qt's Tab
        // key passes over disabled widgets.
        OrvaneState saved;
        Group reading;
        reading.name = "Reading";
        // One web address and one folder, so that both kinds of item name are met: the rows are
        // expected to read "news.example.com", the host, and "Books", the last part of the path.
        reading.items = {"https://news.example.com/today", "/home/tester/Books/"};
        saved.groups = {reading};
        saved.cents = 500'000;
        saved.owned.insert("frog");
        start(saved);
    }

    SettingsScreen& openActive(const char* tab) {
        SettingsScreen& shown = open(QString::fromUtf8(tab));
        shown.activateWindow();
        // An EXPECT and not an ASSERT, since gtest allows the fatal kind only in functions that
        // return void. The test goes on after a failure here.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
        return shown;
    }

    static void press(Qt::Key key) { testing_support::pressKey(key); }
    static bool tabTo(const std::string& name) { return testing_support::tabTo(name); }
};

using TabCase = testing_support::TabOrderCase;

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time beside the one the fixture already has.
class SettingsTabOrderTest : public SettingsKeyboardTest,
                             public testing::WithParamInterface<TabCase> {};

TEST_P(SettingsTabOrderTest, TabReachesEveryControlInReadingOrder) {
    SettingsScreen& shown = openActive(GetParam().tab);
    if (std::string(GetParam().tab) == "Groups") {
        // A group being edited, so its item rows show.
        for (auto* button : shown.findChildren<QAbstractButton*>()) {
            // The state has a single group, so the first "Edit" is the right one. The loop ends at
            // the click because findChildren returned a list made before the window changed.
            if (button->text() == QStringLiteral("Edit")) {
                click(button);
                break;
            }
        }
    }
    // Collected after the click on "Edit", so that the controls of the open editor are part of the
    // chain.
    const std::vector<QWidget*> chain = tabChain(shown);
    EXPECT_EQ(chainFrom(described(chain), "Groups"), GetParam().order);
    // The order alone would not show a control that Tab misses altogether. Comparing with an empty
    // list, instead of asking whether it is empty, makes a failure print the names left out.
    EXPECT_EQ(unreached(shown, chain), std::vector<std::string>{});
}

// In the Pet Shop the first "Name" is the mouse's. It is the equipped pet, its "Equipped" button
// is disabled and so is no stop. The frog comes after five prices with both of its buttons.
INSTANTIATE_TEST_SUITE_P(
    Tabs, SettingsTabOrderTest,
    testing::Values(
        TabCase{"Groups",
                {"Groups", "Pet Shop", "Appearance", "field Group name", "Folder", "Star", "Heart",
                 "Grid", "Remove news.example.com", "Remove Books", "Add apps or folders",
                 "field https://website", "Save group", "New group", "Edit", "Delete"}},
        TabCase{
            "Pet Shop",
            {"Groups", "Pet Shop", "Appearance", "Feed", "Name", "Buy · 100.00 coins",
             "Buy · 33.33 coins", "Buy · 50.00 coins", "Buy · 25.00 coins", "Buy · 83.33 coins",
             "Equip", "Name", "Buy · 200.00 coins", "Buy · 283.33 coins", "Buy · 400.00 coins"}},
        TabCase{"Appearance",
                {"Groups", "Pet Shop", "Appearance", "Show battery indicator", "Bottom", "Top",
                 "Left", "Right", "Icon size", "Bar opacity", "Popup menu background",
                 "Settings & launcher background", "Selected tab & accent",
                 "Reset colors to defaults", "Keep app windows clear of the taskbar"}}),
    [](const testing::TestParamInfo<TabCase>& info) {
        // gtest does not accept spaces in the name of a parameterised test, so "Pet Shop" becomes
        // "PetShop".
        std::string name = info.param.tab;
        std::erase(name, ' ');
        return name;
    });

TEST_F(SettingsKeyboardTest, SpaceAndTheArrowsWorkTheAppearanceControls) {
    openActive("Appearance");
    ASSERT_TRUE(tabTo("Show battery indicator"));
    press(Qt::Key_Space);
    EXPECT_FALSE(state().showBattery);
    // The four edges are separate Tab stops, so "Top" is reached with Tab and chosen with Space,
    // not with an arrow from "Bottom".
    ASSERT_TRUE(tabTo("Top"));
    press(Qt::Key_Space);
    EXPECT_EQ(state().edge, "Top");
    ASSERT_TRUE(tabTo("Icon size"));
    // Compared with the value before the key press and not with a fixed number, so the test holds
    // whatever the default size and the slider's step are.
    const double before = themes::iconSize(state());
    press(Qt::Key_Right);
    EXPECT_GT(themes::iconSize(state()), before);
    ASSERT_TRUE(tabTo("Keep app windows clear of the taskbar"));
    press(Qt::Key_Space);
    EXPECT_FALSE(themes::windowGuard(state()));
    EXPECT_TRUE(writePicture(render(screen()), QStringLiteral("settings-focus-guard")));
}

TEST_F(SettingsKeyboardTest, FocusRingPictures) {
    SettingsScreen& shown = openActive("Groups");
    for (auto* button : shown.findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("Edit")) {
            click(button);
            break;
        }
    }
    // Listed in the order Tab meets them, as in the "Groups" case above. The "Remove" stop exists
    // because the group was opened for editing first.
    const std::pair<const char*, const char*> stops[] = {
        {"Groups", "settings-focus-tab"},
        {"Star", "settings-focus-segment"},
        {"Remove news.example.com", "settings-focus-remove"},
        {"Save group", "settings-focus-save"},
    };
    for (const auto& [stop, picture] : stops) {
        ASSERT_TRUE(tabTo(stop)) << stop;
        EXPECT_TRUE(writePicture(render(shown), QString::fromLatin1(picture)));
    }
}

TEST_F(SettingsKeyboardTest, TheRenamePopoverIsWorkedFromTheKeyboard) {
    openActive("Pet Shop");
    ASSERT_TRUE(tabTo("Name"));
    // Both the mouse and the frog have a button called "Name", so the widget itself is remembered.
    // Comparing descriptions after Escape could not tell the two apart.
    QWidget* nameButton = QApplication::focusWidget();
    press(Qt::Key_Space);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->focusWidget(), nullptr);
    EXPECT_EQ(testing_support::describe(popup->focusWidget()), "field Pet name");
    press(Qt::Key_Tab);
    EXPECT_EQ(testing_support::describe(popup->focusWidget()), "Save");
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), nameButton) << "the focus goes back to the button";

    // No tabTo is needed here: Escape gave the focus back to the button, so Space opens the
    // popover again.
    press(Qt::Key_Space);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // Nothing clears the field first, yet the name must end up as exactly "Bob", so typing has to
    // replace the name the field opens with and not add to it.
    QTest::keyClicks(QApplication::activePopupWidget()->focusWidget(), QStringLiteral("Bob"));
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(pets::name(state(), pets::pet(state())), "Bob");
}

}  // namespace
}  // namespace orvane
