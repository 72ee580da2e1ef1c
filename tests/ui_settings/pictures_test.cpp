// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the settings window's tabs in the default and in custom colours, of a group being
// edited and of the pet shop with owned and unaffordable pets, for people to look at.

#include "tests/ui_style/pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>

#include "features/items.h"
#include "features/themes.h"
#include "tests/ui_settings/settings_fixture.h"
#include "ui/settings/appearance_card.h"
#include "ui/settings/groups_view.h"
#include "ui/settings/pet_card.h"
#include "ui/settings/pets_view.h"
#include "ui/settings/symbol_button.h"
#include "ui/style/text_field.h"
#include "ui/style/text_label.h"

namespace orvane {
namespace {

using testing_support::render;
using testing_support::SettingsTest;
using testing_support::writePicture;

// Writes pictures of the window in a few prepared states. A test starts the store with a state,
// opens a tab and calls picture, which leaves the window at the size it found, so several tabs can
// be pictured one after another from the same size.
class PicturesTest : public SettingsTest {
  protected:
    // The window at its own size, and as tall as the tab's whole content.
    void picture(const QString& name) {
        // Lets pending layout work finish, so that the picture and the size read below belong to
        // the settled window.
        QApplication::processEvents();
        EXPECT_TRUE(writePicture(render(screen()), name));
        const QSize size = screen().size();
        const QScrollArea& scroller = *screen().scroller();
        // How many pixels of the page lie below the visible part, worked out anew at each call
        // because resizing changes the viewport. A page that needs 900 in a viewport of 500 gives
        // 400. heightForWidth returns -1 when the height does not depend on the width, and then
        // the size hint counts.
        const auto hidden = [&] {
            const QWidget* page = scroller.widget();
            const int width = scroller.viewport()->width();
            const int needed = page->heightForWidth(width);
            return (needed >= 0 ? needed : page->sizeHint().height()) -
                   scroller.viewport()->height();
        };
        // Nothing is hidden, so the first picture already shows the whole page and a second would
        // be the same.
        if (hidden() <= 0)
            return;
        // One step may not be enough: the taller window can lose its scroll bar, which widens the
        // viewport and changes the height the page needs. The limit of four ends the loop if the
        // window cannot grow any further.
        for (int tries = 0; tries < 4 && hidden() > 0; ++tries) {
            screen().resize(size.width(), screen().height() + hidden());
            QApplication::processEvents();
        }
        EXPECT_TRUE(writePicture(render(screen()), name + QStringLiteral("-whole")));
        // Back to the former size. Callers that check positions after a picture, such as the tests
        // with long names, rely on this.
        screen().resize(size);
        QApplication::processEvents();
    }

    // Saves three colours through the store, so it has to follow start. Nothing here puts the old
    // colours back, and they stay for the rest of the test.
    void customColours() {
        themes::setPanelTheme(store(), ThemeRGB{0.95, 0.94, 0.97});
        themes::setAccentTheme(store(), ThemeRGB{0.16, 0.42, 0.86});
        themes::setPopupTheme(store(), ThemeRGB{0.99, 0.86, 0.55});
    }

    // A state with something of each kind to see: owned pets with and without a name of their own,
    // an equipped pet that is not the mouse, and two groups with different symbols. 5000 cents are
    // 50.00 coins, enough for a pet at exactly 50.00 but not for one at 83.33.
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
        // Makes the file name from the tab's title: "Pet Shop" becomes "settings-pet-shop".
        picture(QStringLiteral("settings-") +
                QString::fromLatin1(tab).toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
    }
}

TEST_F(PicturesTest, TheAppearanceTabUnderWayland) {
    start(richState());
    trusted = false;
    // The one difference from the Appearance picture of the test above. The picture has its own
    // name so that both are kept.
    permissionPossible = false;
    open(QStringLiteral("Appearance"));
    picture(QStringLiteral("settings-appearance-wayland"));
}

TEST_F(PicturesTest, EveryTabInCustomLightColours) {
    start(richState());
    customColours();
    for (const char* tab : {"Groups", "Pet Shop", "Appearance"}) {
        open(QString::fromLatin1(tab));
        // The suffix keeps these apart from the default colours: "settings-pet-shop-light" beside
        // "settings-pet-shop".
        picture(QStringLiteral("settings-") +
                QString::fromLatin1(tab).toLower().replace(QLatin1Char(' '), QLatin1Char('-')) +
                QStringLiteral("-light"));
    }
}

TEST_F(PicturesTest, AGroupBeingEdited) {
    opening.names["/usr/share/applications/debian-xterm.desktop"] = "XTerm";
    opening.names["/usr/share/applications/vim.desktop"] = "Vim";
    start(richState());
    // The default colours have to come first, because customColours changes the store for good.
    // Neither pass saves the edited group, so the second starts again from the group as it was
    // stored.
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

// Long names at the smallest window: names end in "…" and show whole in their hover help,
// buttons keep their text, and no page is wider than the window.
class LongNamesTest : public PicturesTest {
  protected:
    // Adds names that cannot fit to the rich state. Two of them have ten million characters, so
    // the views must cope with absurd lengths as well as with merely long ones. The rabbit has one
    // of these and is equipped, which puts the name in the companion line too.
    OrvaneState longNames() {
        OrvaneState state = richState();
        state.cents = 100'000;
        state.owned = {"mouse", "cat", "rabbit", "fox", "frog"};
        state.equipped = "rabbit";
        state.names = {{"cat", "Maximilian Fluffernutter"},
                       {"mouse", std::string(24, 'W')},
                       {"rabbit", std::string(10'000'000, 'M')}};
        state.groups[0].name = std::string(95, 'N') + " the group with a very long name";
        // Appended last on purpose: the test of the smallest window takes the last item row to
        // find this address.
        state.groups[0].items.push_back("https://" + std::string(120, 'w') + ".example.org/");
        state.groups[1].name = std::string(10'000'000, 'G');
        return state;
    }

    // Needs the Groups tab to be open.
    GroupsView& groups() { return *screen().groupsView(); }

    // Whole within the window's width (the page scrolls up and down).
    void expectInside(const QWidget* widget) {
        // The position is translated into the window's own coordinates, since the widget sits
        // several parents deep in a scrolling page.
        const QRect shown(widget->mapTo(&screen(), QPoint(0, 0)), widget->size());
        // right() is the last pixel inside, so it must be less than the width: in a window 560
        // wide the last column is 559.
        EXPECT_TRUE(shown.left() >= 0 && shown.right() < screen().width())
            << widget->metaObject()->className() << " at " << shown.x() << "+" << shown.width();
    }

    void expectNoWiderThanTheWindow() {
        const QScrollArea& scroller = *screen().scroller();
        // Three views of the same rule: the page is no wider than its viewport, there is nothing
        // to scroll sideways, and the contents do not force the window beyond 560, the narrowest
        // width tested here.
        EXPECT_LE(scroller.widget()->width(), scroller.viewport()->width());
        EXPECT_EQ(scroller.horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(screen().minimumSizeHint().width(), 560);
    }

    // Elided, and the hover help holds the whole name.
    void expectElided(TextLabel* label) {
        // Inside a helper, a failed ASSERT leaves the helper alone; the calling test goes on with
        // its next check.
        ASSERT_TRUE(label->isElided());
        // 0x2026 is the single character "…", not three dots.
        EXPECT_TRUE(label->shownText().contains(QChar(0x2026))) << label->shownText().toStdString();
        EXPECT_LE(label->width(), screen().width());
        // Sent straight to the label, so the test needs neither a mouse pointer nor the usual wait
        // before hover help appears.
        QHelpEvent hover(QEvent::ToolTip, label->rect().center(),
                         label->mapToGlobal(label->rect().center()));
        QApplication::sendEvent(label, &hover);
        EXPECT_TRUE(QToolTip::isVisible());
        // The name is escaped before the comparison because the hover help holds it as HTML. The
        // first 60 characters are enough to recognise it and keep the search short for a name of
        // millions.
        EXPECT_TRUE(QToolTip::text().contains(label->text().toHtmlEscaped().left(60)));
        QToolTip::hideText();
    }
};

TEST_F(LongNamesTest, GroupsAtTheSmallestWindow) {
    start(longNames());
    open();
    screen().resize(560, 390);
    QApplication::processEvents();
    // Opens the first group for editing, which gives the item rows that are checked further down.
    click(groups().savedCards()[0]->editButton());
    QApplication::processEvents();
    picture(QStringLiteral("settings-groups-long-names-smallest"));
    expectNoWiderThanTheWindow();
    for (const SavedGroupCard* card : groups().savedCards()) {
        expectElided(static_cast<TextLabel*>(card->nameLabel()));
        expectInside(card->editButton());
        expectInside(card->deleteButton());
    }
    // back() on an empty list is undefined, so the test stops here if no rows are shown.
    ASSERT_FALSE(groups().itemRows().empty());
    expectElided(static_cast<TextLabel*>(groups().itemRows().back()->nameLabel()));
    expectInside(groups().itemRows().back()->removeButton());
    expectInside(groups().addWebsiteButton());
}

TEST_F(LongNamesTest, ThePetShopAtTheSmallestWindowAndWider) {
    start(longNames());
    open(QStringLiteral("Pet Shop"));
    // From the narrowest window to a wide one, as the number of columns and with it the room in a
    // card changes with the width.
    for (const QSize size : {QSize(560, 390), QSize(622, 590), QSize(800, 590)}) {
        screen().resize(size);
        QApplication::processEvents();
        picture(QStringLiteral("settings-pet-shop-long-names-%1").arg(size.width()));
        expectNoWiderThanTheWindow();
        for (PetCard* card : screen().petsView()->cards()) {
            QPushButton* equip = card->equipButton();
            // Pets that are not owned hide this button, so the checks apply to the five owned
            // ones. A card that is merely scrolled out of sight still counts as visible in Qt.
            if (!equip->isVisible())
                continue;
            // A button at least as wide as its size hint has room for its full text.
            EXPECT_GE(equip->width(), equip->sizeHint().width()) << equip->text().toStdString();
            EXPECT_GE(card->nameButton()->width(), card->nameButton()->sizeHint().width());
            EXPECT_LE(static_cast<TextLabel*>(card->nameLabel())->width(), card->width());
        }
        expectElided(static_cast<TextLabel*>(screen().petsView()->companionName()));
    }
    // Runs after the loop, with the window still 800 wide: even there the rabbit's name must be
    // cut short.
    for (PetCard* card : screen().petsView()->cards()) {
        if (card->pet().id == "rabbit")
            expectElided(static_cast<TextLabel*>(card->nameLabel()));
    }
}

TEST_F(PicturesTest, ThePetShopWithOwnedAndUnaffordablePets) {
    start(richState());
    open(QStringLiteral("Pet Shop"));
    // Fed through the store while the tab is open, not with the button, so the view has to follow
    // a change it did not start.
    pets::feed(store());
    picture(QStringLiteral("settings-pet-shop-owned"));
    // No events are processed here because picture does that before it draws.
    screen().resize(1100, 700);
    picture(QStringLiteral("settings-pet-shop-wide"));
    screen().resize(560, 590);
    picture(QStringLiteral("settings-pet-shop-narrow"));
}

TEST_F(PicturesTest, TheRenamePopover) {
    start(richState());
    open(QStringLiteral("Pet Shop"));
    // Cards stand in catalogue order, and the rabbit is the fifth.
    PetCard* rabbit = screen().petsView()->cards()[4];
    rabbit->openNaming();
    QApplication::processEvents();
    ASSERT_TRUE(rabbit->naming());
    // The popover is a popup with a window of its own, so it is rendered by itself.
    EXPECT_TRUE(
        writePicture(render(*rabbit->popover()), QStringLiteral("settings-rename-popover")));
    rabbit->closeNaming();
}

TEST_F(PicturesTest, TheErrorLine) {
    // Starts with saving blocked, the state in which the window has an error to show.
    startBlocked();
    open(QStringLiteral("Appearance"));
    picture(QStringLiteral("settings-error"));
}

}  // namespace
}  // namespace orvane
