// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the settings window's tabs in the default and in custom colours, of a group being
// edited and of the pet shop with owned and unaffordable pets, for people to look at.

#include "tests/ui_style/pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>

#include "features/items.h"
#include "features/themes.h"
#include "tests/ui_settings/settings_fixture.h"
#include "ui/settings/appearance_card.h"
#include "ui/settings/groups_view.h"
#include "ui/settings/pet_card.h"
#include "ui/settings/pets_view.h"
#include "ui/style/text_field.h"

namespace orvane {
namespace {

using testing_support::render;
using testing_support::SettingsTest;
using testing_support::writePicture;

class PicturesTest : public SettingsTest {
  protected:
    // The window at its own size, and as tall as the tab's whole content.
    void picture(const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(writePicture(render(screen()), name));
        const QSize size = screen().size();
        const QScrollArea& scroller = *screen().scroller();
        const auto hidden = [&] {
            const QWidget* page = scroller.widget();
            const int width = scroller.viewport()->width();
            const int needed = page->heightForWidth(width);
            return (needed >= 0 ? needed : page->sizeHint().height()) -
                   scroller.viewport()->height();
        };
        if (hidden() <= 0)
            return;
        for (int tries = 0; tries < 4 && hidden() > 0; ++tries) {
            screen().resize(size.width(), screen().height() + hidden());
            QApplication::processEvents();
        }
        EXPECT_TRUE(writePicture(render(screen()), name + QStringLiteral("-whole")));
        screen().resize(size);
        QApplication::processEvents();
    }

    void customColours() {
        themes::setPanelTheme(store(), ThemeRGB{0.95, 0.94, 0.97});
        themes::setAccentTheme(store(), ThemeRGB{0.16, 0.42, 0.86});
        themes::setPopupTheme(store(), ThemeRGB{0.99, 0.86, 0.55});
    }

    OrvaneState richState() {
        OrvaneState state;
        state.cents = 5000;
        state.owned = {"mouse", "cat", "rabbit"};
        state.equipped = "cat";
        state.names = {{"rabbit", "Hopscotch"}};
        state.snacks = {{"cat", 12}, {"mouse", 3}};
        Group work;
        work.name = "Work";
        work.symbol = "star.fill";
        work.items = {"/usr/share/applications/debian-xterm.desktop", "/srv", "https://debian.org"};
        Group media;
        media.name = "Media";
        media.symbol = "heart.fill";
        media.items = {"/usr/share/applications/vim.desktop"};
        state.groups = {work, media};
        return state;
    }
};

TEST_F(PicturesTest, EveryTabInTheDefaultColours) {
    start(richState());
    trusted = false;
    for (const char* tab : {"Groups", "Pet Shop", "Appearance"}) {
        open(QString::fromLatin1(tab));
        picture(QStringLiteral("settings-") +
                QString::fromLatin1(tab).toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
    }
}

TEST_F(PicturesTest, EveryTabInCustomLightColours) {
    start(richState());
    customColours();
    for (const char* tab : {"Groups", "Pet Shop", "Appearance"}) {
        open(QString::fromLatin1(tab));
        picture(QStringLiteral("settings-") +
                QString::fromLatin1(tab).toLower().replace(QLatin1Char(' '), QLatin1Char('-')) +
                QStringLiteral("-light"));
    }
}

TEST_F(PicturesTest, AGroupBeingEdited) {
    opening.names["/usr/share/applications/debian-xterm.desktop"] = "XTerm";
    opening.names["/usr/share/applications/vim.desktop"] = "Vim";
    start(richState());
    for (const bool light : {false, true}) {
        if (light)
            customColours();
        open();
        GroupsView& groups = *screen().groupsView();
        groups.edit(state().groups[0]);
        groups.nameField()->setText(QStringLiteral("Work things"));
        groups.addPaths(
            {QStringLiteral("/usr/share/applications/vim.desktop"), QStringLiteral("/etc/hosts")});
        groups.websiteField()->setText(QStringLiteral("https://wiki.debian"));
        picture(light ? QStringLiteral("settings-groups-editing-light")
                      : QStringLiteral("settings-groups-editing"));
    }
}

TEST_F(PicturesTest, ThePetShopWithOwnedAndUnaffordablePets) {
    start(richState());
    open(QStringLiteral("Pet Shop"));
    pets::feed(store());
    picture(QStringLiteral("settings-pet-shop-owned"));
    screen().resize(1100, 700);
    picture(QStringLiteral("settings-pet-shop-wide"));
    screen().resize(560, 590);
    picture(QStringLiteral("settings-pet-shop-narrow"));
}

TEST_F(PicturesTest, TheRenamePopover) {
    start(richState());
    open(QStringLiteral("Pet Shop"));
    PetCard* rabbit = screen().petsView()->cards()[4];
    rabbit->openNaming();
    QApplication::processEvents();
    ASSERT_TRUE(rabbit->naming());
    EXPECT_TRUE(
        writePicture(render(*rabbit->popover()), QStringLiteral("settings-rename-popover")));
    rabbit->closeNaming();
}

TEST_F(PicturesTest, TheErrorLine) {
    startBlocked();
    open(QStringLiteral("Appearance"));
    picture(QStringLiteral("settings-error"));
}

}  // namespace
}  // namespace orvane
