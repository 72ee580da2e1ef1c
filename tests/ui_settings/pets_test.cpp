// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/pets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <clocale>
#include <cstdio>

#include "tests/ui_settings/settings_fixture.h"
#include "ui/settings/adaptive_grid.h"
#include "ui/settings/pet_card.h"
#include "ui/settings/pets_view.h"
#include "ui/style/popover.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_field.h"

namespace orvane {
namespace {

using testing_support::SettingsTest;

// Finds the parts of the Pet Shop tab for the tests. A test calls start, then openShop; card and
// shop look the view up again at each call, so they can be used after any step that leaves the tab
// open.
class PetsTest : public SettingsTest {
  protected:
    // The Pet Shop tab has to be open when this is called. ADD_FAILURE puts the reason in the log,
    // as gtest's ASSERT macros cannot be used in a function that returns a value.
    PetsView& shop() {
        if (!screen().petsView())
            ADD_FAILURE() << "the Pet Shop tab is not shown";
        return *screen().petsView();
    }

    PetsView& openShop() {
        open(QStringLiteral("Pet Shop"));
        return shop();
    }

    // Searches the cards by pet id. An unknown id marks the test as failed and gives back the
    // first card, so the caller still has a real card to work with and the log shows which id was
    // missing.
    PetCard& card(std::string_view id) {
        for (PetCard* card : shop().cards()) {
            if (card->pet().id == id)
                return *card;
        }
        ADD_FAILURE() << "no card for " << id;
        return *shop().cards().front();
    }
};

TEST_F(PetsTest, NewStateShowsTheMouseAndNineDisabledBuyButtons) {
    start();
    PetsView& view = openShop();
    EXPECT_EQ(view.companionEmoji()->text(), QStringLiteral("🐭"));
    EXPECT_EQ(view.companionName()->text(), QStringLiteral("Bert"));
    EXPECT_EQ(view.companionMessage()->text(), QStringLiteral("Your companion"));
    EXPECT_EQ(view.feedButton()->text(), QStringLiteral("Feed"));
    EXPECT_TRUE(view.feedButton()->isEnabled());
    EXPECT_EQ(view.earningLine()->text(),
              QStringLiteral("Earn 1 coin for every 3 active minutes, or up to 5 by checking off a "
                             "due reminder. Wallet limit: 9,999 coins."));

    // Fatal on a mismatch, because the loop below uses one index for both the cards and the
    // catalogue.
    ASSERT_EQ(view.cards().size(), Pet::all.size());
    for (std::size_t i = 0; i < Pet::all.size(); ++i)
        EXPECT_EQ(view.cards()[i]->pet().id, Pet::all[i].id) << "catalogue order";

    PetCard& mouse = card("mouse");
    EXPECT_TRUE(shown(mouse.snacksLabel()));
    EXPECT_EQ(mouse.snacksLabel()->text(), QStringLiteral("Snacks: 0"));
    EXPECT_EQ(mouse.equipButton()->text(), QStringLiteral("Equipped"));
    EXPECT_FALSE(mouse.equipButton()->isEnabled());
    EXPECT_TRUE(shown(mouse.nameButton()));
    EXPECT_FALSE(shown(mouse.buyButton()));

    // The count shows that the loop really checked nine cards. An unowned card shows its price
    // button and hides the snacks and the equip button; the mouse, owned from the start, is the
    // other way round.
    int buyButtons = 0;
    for (PetCard* other : view.cards()) {
        if (other->pet().id == "mouse")
            continue;
        EXPECT_TRUE(shown(other->buyButton())) << other->pet().id;
        EXPECT_FALSE(other->buyButton()->isEnabled()) << other->pet().id;
        EXPECT_FALSE(shown(other->snacksLabel()));
        EXPECT_FALSE(shown(other->equipButton()));
        ++buyButtons;
    }
    EXPECT_EQ(buyButtons, 9);
    EXPECT_EQ(card("cat").buyButton()->text(), QStringLiteral("Buy · 33.33 coins"));
    EXPECT_EQ(card("cat").nameLabel()->text(), QStringLiteral("Sulverster"));
}

TEST(PetCardTitles, BuyTitlesAreTheCFormatOfThePriceInCoins) {
    // snprintf takes its decimal point from LC_NUMERIC, and Qt applications on Unix take the
    // locale from the environment. Under a German locale the expected text would read "33,33" and
    // not "33.33".
    std::setlocale(LC_NUMERIC, "C");
    for (const Pet& pet : Pet::all) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "Buy \u00b7 %.2f coins",
                      static_cast<double>(pet.price) / 100);
        EXPECT_EQ(PetCard::buyTitle(pet.price).toStdString(), expected);
    }
    // The edges of the format: a price of zero keeps its two decimals, and 13333 cents come out as
    // 133.33 without a thousands separator coming into play.
    EXPECT_EQ(PetCard::buyTitle(0), QStringLiteral("Buy · 0.00 coins"));
    EXPECT_EQ(PetCard::buyTitle(13333), QStringLiteral("Buy · 133.33 coins"));
}

TEST_F(PetsTest, ExactlyThePriceEnablesTheRabbitAndBuyingEquipsIt) {
    OrvaneState wallet;
    // Exactly the rabbit's price of 25.00 coins, which checks that a wallet equal to the price is
    // enough. The cat at 33.33 must stay disabled.
    wallet.cents = 2500;
    start(wallet);
    PetsView& view = openShop();
    EXPECT_TRUE(card("rabbit").buyButton()->isEnabled());
    EXPECT_EQ(card("rabbit").buyButton()->text(), QStringLiteral("Buy · 25.00 coins"));
    EXPECT_FALSE(card("cat").buyButton()->isEnabled()) << "33.33 is more than 25.00";

    click(card("rabbit").buyButton());
    // 2500 cents less the price of 2500 leaves 0. The same click also equips the rabbit, with no
    // second step.
    EXPECT_EQ(saved().cents, 0);
    EXPECT_EQ(saved().equipped, "rabbit");
    PetCard& rabbit = card("rabbit");
    EXPECT_FALSE(shown(rabbit.buyButton()));
    EXPECT_EQ(rabbit.snacksLabel()->text(), QStringLiteral("Snacks: 0"));
    EXPECT_EQ(rabbit.equipButton()->text(), QStringLiteral("Equipped"));
    EXPECT_FALSE(rabbit.equipButton()->isEnabled());
    EXPECT_EQ(card("mouse").equipButton()->text(), QStringLiteral("Equip"));
    EXPECT_TRUE(card("mouse").equipButton()->isEnabled());
    // The view was fetched before the purchase and is still in use here, so the open tab has to
    // update itself in place.
    EXPECT_EQ(view.companionEmoji()->text(), QStringLiteral("🐰"));
    EXPECT_EQ(view.companionName()->text(), QStringLiteral("Clover"));

    // Equipping an owned pet costs nothing.
    click(card("mouse").equipButton());
    EXPECT_EQ(saved().equipped, "mouse");
    EXPECT_EQ(view.companionName()->text(), QStringLiteral("Bert"));
    EXPECT_EQ(card("rabbit").equipButton()->text(), QStringLiteral("Equip"));
}

TEST_F(PetsTest, FeedingShowsTheReactionAndCountsTheSnack) {
    start();
    PetsView& view = openShop();
    // A new pet starts at 0 snacks and each click adds one, so two clicks give 2 both on the card
    // and in the saved state.
    click(view.feedButton());
    EXPECT_EQ(view.companionMessage()->text(), QStringLiteral("Squeak!"));
    EXPECT_EQ(card("mouse").snacksLabel()->text(), QStringLiteral("Snacks: 1"));
    click(view.feedButton());
    EXPECT_EQ(card("mouse").snacksLabel()->text(), QStringLiteral("Snacks: 2"));
    EXPECT_EQ(saved().snacks.at("mouse"), 2);

    // A failed feeding leaves the line as it was.
    OrvaneState copy = state();
    // The frog is equipped because it has no snacks yet. A feeding that was counted in spite of
    // the failed write would show as 1 on its card, while the message must still be the mouse's
    // "Squeak!" from before.
    copy.owned.insert("frog");
    copy.equipped = "frog";
    ASSERT_TRUE(store().save(copy));
    // Turned on only after the save above, which has to succeed. The feeding is then the write
    // that fails, and its error line must show.
    failWrites();
    click(view.feedButton());
    EXPECT_EQ(view.companionMessage()->text(), QStringLiteral("Squeak!"));
    EXPECT_EQ(card("frog").snacksLabel()->text(), QStringLiteral("Snacks: 0"));
    EXPECT_TRUE(shown(screen().errorLine()));
}

TEST_F(PetsTest, NamePopoverRenamesAndAnEmptyNameRestoresTheDefault) {
    start();
    PetsView& view = openShop();
    PetCard& mouse = card("mouse");
    click(mouse.nameButton());
    // Fatal if the popover did not open, as the lines below work on its field and its button.
    ASSERT_TRUE(mouse.naming());
    EXPECT_EQ(mouse.nameField()->placeholderText(), QStringLiteral("Pet name"));
    EXPECT_EQ(mouse.nameField()->text(), QStringLiteral("Bert"));
    EXPECT_EQ(mouse.saveNameButton()->text(), QStringLiteral("Save"));
    mouse.nameField()->setText(QStringLiteral("Pixel"));
    click(mouse.saveNameButton());
    EXPECT_FALSE(mouse.naming());
    EXPECT_EQ(saved().names.at("mouse"), "Pixel");
    EXPECT_EQ(mouse.nameLabel()->text(), QStringLiteral("Pixel"));
    EXPECT_EQ(view.companionName()->text(), QStringLiteral("Pixel"));

    // The second opening must start from the saved "Pixel", not from the default name.
    click(mouse.nameButton());
    EXPECT_EQ(mouse.nameField()->text(), QStringLiteral("Pixel"));
    mouse.nameField()->clear();
    click(mouse.saveNameButton());
    // Saving an empty field removes the entry instead of storing an empty text. With no entry for
    // "mouse", the card and the companion line fall back to "Bert".
    EXPECT_FALSE(saved().names.contains("mouse"));
    EXPECT_EQ(mouse.nameLabel()->text(), QStringLiteral("Bert"));
    EXPECT_EQ(view.companionName()->text(), QStringLiteral("Bert"));
}

TEST_F(PetsTest, ClosingThePopoverAnotherWayDropsTheTypedName) {
    start();
    openShop();
    PetCard& mouse = card("mouse");
    click(mouse.nameButton());
    mouse.nameField()->setText(QStringLiteral("Nope"));
    // Counted after the typing and right before Escape, so an equal count afterwards proves that
    // closing wrote nothing, not even the same name again.
    const int writes = files.writes;
    QTest::keyClick(mouse.popover(), Qt::Key_Escape);
    EXPECT_FALSE(mouse.naming());
    EXPECT_EQ(files.writes, writes);
    EXPECT_EQ(mouse.nameLabel()->text(), QStringLiteral("Bert"));
    // Opened a second time because the field could still hold "Nope" although the label is right.
    click(mouse.nameButton());
    EXPECT_EQ(mouse.nameField()->text(), QStringLiteral("Bert")) << "the field starts afresh";
}

// A width available to the grid and the number of columns expected for it.
struct ColumnCase {
    int width;
    int columns;
};

class GridColumnsTest : public ::testing::TestWithParam<ColumnCase> {};

// A number of columns fits when their minimum widths and the gaps between them fit. The cases
// agree with a minimum of 180 and a gap of 12: two columns need 2 * 180 + 12 = 372, three need 564
// and four need 756.
TEST_P(GridColumnsTest, AsManyColumnsAsFitAtTheMinimumWidth) {
    AdaptiveGrid grid(PetsView::minimumColumn, PetsView::spacing);
    EXPECT_EQ(grid.columns(GetParam().width), GetParam().columns);
}

// Most cases sit on either side of a change, such as 371 and 372. At 100, less than one minimum
// width, there is still one column and not zero.
INSTANTIATE_TEST_SUITE_P(Widths, GridColumnsTest,
                         ::testing::Values(ColumnCase{100, 1}, ColumnCase{180, 1},
                                           ColumnCase{371, 1}, ColumnCase{372, 2},
                                           ColumnCase{563, 2}, ColumnCase{564, 3},
                                           ColumnCase{728, 3}, ColumnCase{756, 4}));

TEST_F(PetsTest, GridSharesTheWidthEquallyAndRowsAlign) {
    start();
    PetsView& view = openShop();
    const int width = view.cards()[0]->parentWidget()->width();
    const int columns = view.grid()->columns(width);
    // With a single column the second card would lie below the first, and the comparisons of one
    // row would mean nothing.
    ASSERT_GE(columns, 2);
    const QRect first = view.cards()[0]->geometry();
    const QRect second = view.cards()[1]->geometry();
    // QRect::right() is the last pixel inside, left + width - 1, hence the extra 1. A card from 0
    // with width 180 ends at 179; with the next one at 192 the gap is 192 - 179 - 1 = 12.
    EXPECT_EQ(second.left() - first.right() - 1, PetsView::spacing);
    // The width does not always divide evenly. For three columns in 728 pixels, 704 remain after
    // two gaps of 12, which gives cards of 234 or 235.
    EXPECT_LE(std::abs(first.width() - second.width()), 1);
    EXPECT_EQ(first.top(), second.top());
    EXPECT_EQ(first.height(), second.height()) << "cards of a row are as tall as the tallest";
    // Rows fill from left to right, so the card whose index equals the number of columns is the
    // first of the second row: with three columns, index 3.
    const QRect below = view.cards()[static_cast<std::size_t>(columns)]->geometry();
    EXPECT_EQ(below.left(), first.left());
    EXPECT_EQ(below.top() - first.bottom() - 1, PetsView::spacing);
    EXPECT_GE(first.width(), PetsView::minimumColumn);
}

}  // namespace
}  // namespace orvane
