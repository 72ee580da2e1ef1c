// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/pets.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "core/store.h"
#include "tests/features/test_store.h"

namespace orvane {
namespace {

// Checks the pet catalogue and the operations on it at two levels. The plain tests hand an
// OrvaneState straight to the readers in pets and compare the answers, so they need no store. The
// store tests build a starting state, pass it to start(), run an operation such as buy or feed,
// then compare the live state, the decoded save file or the number of writes. start() has to come
// before store() or state(), because the fixture creates the store there. Catalogue order matters
// to several tests, which reach pets by index: 0 is the mouse, 1 the dog and 2 the cat.
TEST(PetCatalogue, HoldsTheTenPetsInShopOrder) {
    struct Row {
        std::string_view id, name, emoji;
        std::int64_t price;
        std::string_view reaction;
    };
    const Row rows[] = {
        {"mouse", "Bert", "\U0001F42D", 0, "Squeak!"},
        {"dog", "Bark", "\U0001F436", 10000, "Tail wagging intensifies!"},
        {"cat", "Sulverster", "\U0001F431", 3333, "Purrs approvingly."},
        {"penguin", "Pippin", "\U0001F427", 5000, "Happy little waddle."},
        {"rabbit", "Clover", "\U0001F430", 2500, "Nose wiggles!"},
        {"fox", "Ember", "\U0001F98A", 8333, "A delighted yip!"},
        {"frog", "Sprout", "\U0001F438", 13333, "Ribbit!"},
        {"owl", "Hoot", "\U0001F989", 20000, "A wise, happy hoot."},
        {"panda", "Bamboo", "\U0001F43C", 28333, "Contented munching."},
        {"dragon", "Cinder", "\U0001F409", 40000, "A tiny celebratory flame!"},
    };
    // Fatal on purpose: the loop is bounded by Pet::all, so a longer catalogue would read past the
    // end of rows.
    ASSERT_EQ(Pet::all.size(), std::size(rows));
    for (std::size_t i = 0; i < Pet::all.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(Pet::all[i].id, rows[i].id);
        EXPECT_EQ(Pet::all[i].name, rows[i].name);
        EXPECT_EQ(Pet::all[i].emoji, rows[i].emoji);
        EXPECT_EQ(Pet::all[i].price, rows[i].price);
        EXPECT_EQ(Pet::all[i].reaction, rows[i].reaction);
        // ids() must follow the same order as Pet::all, not merely hold the same ids.
        EXPECT_EQ(pets::ids()[i], rows[i].id);
    }
}

TEST(Pets, EquippedPetFallsBackToTheMouse) {
    OrvaneState state;
    EXPECT_EQ(pets::pet(state).id, "mouse");
    state.equipped = "frog";
    EXPECT_EQ(pets::pet(state).id, "frog");
    state.equipped = "unicorn";
    EXPECT_EQ(pets::pet(state).id, "mouse");
    state.equipped = "Frog";  // ids compare exactly
    EXPECT_EQ(pets::pet(state).id, "mouse");
    // The fallback exists only in the answer; the stored id is not rewritten to "mouse".
    EXPECT_EQ(state.equipped, "Frog");
}

TEST(Pets, NameIsTheUsersOrTheDefault) {
    OrvaneState state;
    const Pet& mouse = Pet::all[0];
    EXPECT_EQ(pets::name(state, mouse), "Bert");
    // Names are keyed by pet id, so this entry leaves the cat on its default below.
    state.names["mouse"] = "Squeaky";
    EXPECT_EQ(pets::name(state, mouse), "Squeaky");
    EXPECT_EQ(pets::name(state, Pet::all[2]), "Sulverster");
}

TEST(Pets, CountsOnlyCataloguePetsAsOwned) {
    OrvaneState state;
    // Four entries but a count of 2: "unicorn" is not in the catalogue, and "Dog" differs in case
    // from "dog".
    state.owned = {"mouse", "cat", "unicorn", "Dog"};
    EXPECT_EQ(pets::ownedCount(state), 2u);
    EXPECT_TRUE(pets::owned(state, Pet::all[2]));
    EXPECT_FALSE(pets::owned(state, Pet::all[1]));
}

// Four emoji held together by three zero-width joiners: seven code points that count as one
// character.
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
const std::string thumbsUpMedium = "\U0001F44D\U0001F3FD";
// One short of the limit of 24, so exactly one more character fits after it.
const std::string letters23 = "abcdefghijklmnopqrstuvw";

struct NameCase {
    std::string typed;
    std::string kept;
};

class KeptNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(KeptNameTest, TrimsThenKeepsTwentyFourCharacters) {
    EXPECT_EQ(pets::keptName(GetParam().typed), GetParam().kept);
}

// The limit counts user-perceived characters, not bytes or code points. The 23 letters plus the
// family make 24 and fit, although they are 30 code points; a "z" after them is the 25th and is
// dropped. With "x" in 24th place the family is dropped whole, never split at a joiner.
INSTANTIATE_TEST_SUITE_P(
    Names, KeptNameTest,
    testing::Values(NameCase{"   ", ""}, NameCase{" \n\t", ""}, NameCase{"  Nibbles \n", "Nibbles"},
                    NameCase{"abcdefghijklmnopqrstuvwxyzABCD", "abcdefghijklmnopqrstuvwx"},
                    NameCase{letters23 + family, letters23 + family},
                    NameCase{letters23 + family + "z", letters23 + family},
                    NameCase{letters23 + "x" + family, letters23 + "x"},
                    NameCase{letters23 + thumbsUpMedium + "!", letters23 + thumbsUpMedium},
                    // Trimmed before the cut, so the kept name may end in a space.
                    NameCase{" " + letters23 + " tail", letters23 + " "},
                    NameCase{"\u00A0Mo\u3000", "Mo"}));

// Throws on an unknown id, so a mistyped id in a test raises an error instead of quietly standing
// for another pet.
const Pet& catalogue(std::string_view id) {
    for (const auto& pet : Pet::all) {
        if (pet.id == id)
            return pet;
    }
    throw std::logic_error("no such pet");
}

struct BuyCase {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* label;
    std::int64_t cents;
    std::set<std::string> owned;
    std::string_view pet;
    std::int64_t centsAfter;
    bool bought;  // owned and equipped afterwards, and saved
};

// StoreTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BuyTest : public testing_support::StoreTest, public testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, BuysWhenTheWalletHoldsThePriceThenEquips) {
    const auto& c = GetParam();
    OrvaneState before;
    before.cents = c.cents;
    before.owned = c.owned;
    start(before);

    pets::buy(store(), catalogue(c.pet));

    EXPECT_EQ(state().cents, c.centsAfter);
    // A refused purchase must not add the pet, but one that was owned beforehand stays owned.
    EXPECT_EQ(state().owned.contains(std::string(c.pet)),
              c.bought || c.owned.contains(std::string(c.pet)));
    EXPECT_EQ(state().equipped, c.bought ? std::string(c.pet) : "mouse");
    // start() sets the count back to zero after placing the file, so this sees only the save made
    // by buy. "equippedAgain" expects a write too, although nothing in the state changes.
    EXPECT_EQ(files.writes, c.bought ? 1 : 0);
    if (c.bought) {
        EXPECT_EQ(saved(), state());
    }
}

// The price is taken only for a pet not yet owned: 3333 - 3333 leaves 0 and 999900 - 40000 leaves
// 959900, while an owned dragon is equipped with just 500 in the wallet.
INSTANTIATE_TEST_SUITE_P(
    Wallets, BuyTest,
    testing::Values(BuyCase{"exactPrice", 3333, {"mouse"}, "cat", 0, true},
                    BuyCase{"oneCentShort", 3332, {"mouse"}, "cat", 3332, false},
                    BuyCase{"mouseIsFree", 0, {}, "mouse", 0, true},
                    BuyCase{"ownedCostsNothing", 500, {"mouse", "dragon"}, "dragon", 500, true},
                    BuyCase{"equippedAgain", 700, {"mouse"}, "mouse", 700, true},
                    BuyCase{"fullWallet", 999900, {"mouse"}, "dragon", 959900, true}),
    [](const auto& info) { return std::string(info.param.label); });

using PetStoreTest = testing_support::StoreTest;

TEST_F(PetStoreTest, RenamesOwnedPetsOnly) {
    OrvaneState before;
    before.owned = {"mouse", "frog"};
    start(before);

    pets::rename(store(), catalogue("cat"), "Whiskers");
    EXPECT_EQ(files.writes, 0);
    EXPECT_FALSE(state().names.contains("cat"));

    // Renaming trims and cuts as keptName does: the 30 letters left after trimming become 24,
    // ending at "x".
    pets::rename(store(), catalogue("frog"), "  abcdefghijklmnopqrstuvwxyzABCD\n");
    EXPECT_EQ(pets::name(state(), catalogue("frog")), "abcdefghijklmnopqrstuvwx");
    pets::rename(store(), catalogue("mouse"), letters23 + family);
    EXPECT_EQ(pets::name(state(), catalogue("mouse")), letters23 + family);
    EXPECT_EQ(saved(), state());

    // A name that trims to nothing removes the entry instead of storing an empty name, which
    // brings "Bert" back.
    pets::rename(store(), catalogue("mouse"), "   ");
    EXPECT_FALSE(state().names.contains("mouse"));
    EXPECT_EQ(pets::name(state(), catalogue("mouse")), "Bert");

    const int writes = files.writes;
    pets::rename(store(), catalogue("mouse"), "");  // nothing to change, saved all the same
    EXPECT_EQ(files.writes, writes + 1);
}

TEST_F(PetStoreTest, FeedingCountsSnacksAndShowsTheReaction) {
    OrvaneState before;
    before.owned = {"mouse", "frog"};
    before.equipped = "frog";
    start(before);
    EXPECT_EQ(store().petMessage().get(), "");

    pets::feed(store());
    pets::feed(store());
    EXPECT_EQ(state().snacks.at("frog"), 2);
    EXPECT_EQ(store().petMessage().get(), "Ribbit!");
    EXPECT_EQ(saved().snacks.at("frog"), 2);

    // The message stays until the next feeding, also when another pet is equipped.
    pets::buy(store(), catalogue("mouse"));
    EXPECT_EQ(store().petMessage().get(), "Ribbit!");
}

// Feeding resolves the pet as pets::pet does, so the snack is counted under "mouse" while the
// unknown equipped id stays stored.
TEST_F(PetStoreTest, AnUnknownEquippedPetIsFedAsTheMouse) {
    OrvaneState before;
    before.equipped = "unicorn";
    start(before);
    EXPECT_EQ(pets::pet(state()).id, "mouse");

    pets::feed(store());
    EXPECT_EQ(state().snacks, (std::map<std::string, std::int64_t>{{"mouse", 1}}));
    EXPECT_EQ(state().equipped, "unicorn");
    EXPECT_EQ(store().petMessage().get(), "Squeak!");
}

TEST_F(PetStoreTest, AFailedFeedingLeavesTheMessageAndTheCount) {
    OrvaneState before;
    before.equipped = "mouse";
    before.snacks = {{"mouse", 4}};
    start(before);
    // Must follow start(), whose own write of the save file has to succeed.
    failWrites();

    pets::feed(store());
    EXPECT_EQ(state().snacks.at("mouse"), 4);
    // The reaction appears only once the save has succeeded.
    EXPECT_EQ(store().petMessage().get(), "");
    EXPECT_EQ(store().error().get(), "Could not save: the disk is full");
}

// One more than this maximum would overflow a signed integer, so the count stays put while the
// feeding still succeeds and shows its reaction.
TEST_F(PetStoreTest, TheLargestSnackCountStaysThere) {
    OrvaneState before;
    before.snacks = {{"mouse", std::numeric_limits<std::int64_t>::max()}};
    start(before);
    pets::feed(store());
    EXPECT_EQ(state().snacks.at("mouse"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(store().petMessage().get(), "Squeak!");
}

}  // namespace
}  // namespace orvane
