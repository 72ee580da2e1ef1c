// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>

#include "core/store.h"
#include "features/themes.h"
#include "tests/ui_settings/settings_fixture.h"
#include "ui/settings/appearance_card.h"
#include "ui/settings/groups_view.h"
#include "ui/settings/pets_view.h"
#include "ui/style/colors.h"
#include "ui/style/symbol_label.h"
#include "ui/style/symbols.h"
#include "ui/style/text_field.h"
#include "ui/style/theme_tabs.h"

namespace orvane {
namespace {

using testing_support::SettingsTest;

// Drives the settings screen in a shown window and reads back its header, tabs, views, palette and
// error line. Each test fills the store with start() before open() builds the screen over it. The
// test then changes the store or clicks a tab and looks at the same screen again, so what is
// checked is that the screen follows live, without being reopened.
class ScreenTest : public SettingsTest {};

TEST_F(ScreenTest, HeaderShowsTheWalletWithItsCoin) {
    OrvaneState rich;
    rich.cents = 1234;
    start(rich);
    SettingsScreen& settings = open();
    EXPECT_EQ(settings.coin()->text(), QStringLiteral("🪙"));
    EXPECT_EQ(settings.coin()->font().family(), QString::fromLatin1(style::emojiFamily));
    EXPECT_EQ(settings.wallet()->text(), QStringLiteral("12.34"));

    // The state is changed on a copy and handed back through save(), which must reach the open
    // header by itself. 500 cents reads "5.00": the wallet keeps two decimals even for a whole
    // amount.
    OrvaneState copy = state();
    copy.cents = 500;
    ASSERT_TRUE(store().save(copy));
    EXPECT_EQ(settings.wallet()->text(), QStringLiteral("5.00"));
}

TEST_F(ScreenTest, TabsShowTheirContentAndStartOnTheShellsTab) {
    start();
    SettingsScreen& settings = open();
    EXPECT_EQ(settings.tabs()->choices(),
              (QStringList{QStringLiteral("Groups"), QStringLiteral("Pet Shop"),
                           QStringLiteral("Appearance")}));
    EXPECT_EQ(settings.tab(), QStringLiteral("Groups"));
    EXPECT_NE(settings.groupsView(), nullptr);
    // The accessors give null for a view whose tab is not current, so a view pointer is good only
    // until the next switch of tabs.
    EXPECT_EQ(settings.petsView(), nullptr);

    click(settings.tabs()->tab(1));
    EXPECT_EQ(settings.tab(), QStringLiteral("Pet Shop"));
    EXPECT_NE(settings.petsView(), nullptr);
    EXPECT_EQ(settings.groupsView(), nullptr);
    EXPECT_EQ(settings.scroller()->widget()->findChild<PetsView*>(), settings.petsView());

    click(settings.tabs()->tab(2));
    EXPECT_NE(settings.appearanceCard(), nullptr);

    // Any other value shows the appearance card.
    settings.setTab(QStringLiteral("Elsewhere"));
    EXPECT_NE(settings.appearanceCard(), nullptr);
    // A value that matches none of the three choices leaves every tab unchecked, though a page is
    // still shown.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(settings.tabs()->tab(i)->isChecked());
}

TEST_F(ScreenTest, LeavingTheGroupsTabDiscardsAHalfEditedGroup) {
    start();
    SettingsScreen& settings = open();
    GroupsView* groups = settings.groupsView();
    groups->nameField()->setText(QStringLiteral("Work"));
    groups->addPaths({QStringLiteral("/home/tester/Projects")});
    groups->websiteField()->setText(QStringLiteral("https://exa"));

    click(settings.tabs()->tab(1));
    click(settings.tabs()->tab(0));
    // The view is asked for again because the old pointer belongs to the page that was left.
    groups = settings.groupsView();
    ASSERT_NE(groups, nullptr);
    EXPECT_TRUE(groups->editing().name.empty());
    EXPECT_TRUE(groups->editing().items.empty());
    // An untouched draft has a symbol already, so a reset shows as this value and not as an empty
    // string.
    EXPECT_EQ(groups->editing().symbol, "folder.fill");
    EXPECT_TRUE(groups->nameField()->text().isEmpty());
    EXPECT_TRUE(groups->websiteField()->text().isEmpty());
    EXPECT_TRUE(state().groups.empty());
}

TEST_F(ScreenTest, ColoursFollowThePanelAndAccentLive) {
    start();
    SettingsScreen& settings = open();
    EXPECT_EQ(settings.palette().color(QPalette::WindowText), QColor(Qt::white))
        << "the default panel colour is dark";
    EXPECT_EQ(settings.palette().color(QPalette::Highlight), style::qColor(themes::defaultAccent));

    themes::setPanelTheme(store(), ThemeRGB{0.95, 0.94, 0.97});
    EXPECT_EQ(settings.palette().color(QPalette::WindowText), QColor(Qt::black))
        << "a light panel colour gives the light scheme";
    // The field lies deep inside the page, so this shows the scheme reaching nested widgets and
    // not just the screen's own palette.
    EXPECT_EQ(settings.groupsView()->nameField()->palette().color(QPalette::Text),
              QColor(Qt::black));

    themes::setAccentTheme(store(), ThemeRGB{0.1, 0.2, 0.6});
    EXPECT_EQ(settings.tabs()->accent(), (ThemeRGB{0.1, 0.2, 0.6}));
    EXPECT_EQ(settings.palette().color(QPalette::Highlight),
              style::qColor(ThemeRGB{0.1, 0.2, 0.6}));
}

TEST_F(ScreenTest, ErrorLineShowsOnlyWhileTheStoreHasAnError) {
    start();
    SettingsScreen& settings = open();
    EXPECT_FALSE(shown(settings.errorLine()));
    // From here on saves fail. Switching the battery preference merely gives the store something
    // to write.
    failWrites();
    themes::battery(store(), false);
    EXPECT_TRUE(shown(settings.errorLine()));
    EXPECT_EQ(settings.errorLine()->text(), QStringLiteral("Could not save: the disk is full"));
    store().error().set("");
    EXPECT_FALSE(shown(settings.errorLine()));
}

}  // namespace
}  // namespace orvane
