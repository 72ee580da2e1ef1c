#include "features/pets.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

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
    ASSERT_EQ(Pet::all.size(), std::size(rows));
    for (std::size_t i = 0; i < Pet::all.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(Pet::all[i].id, rows[i].id);
        EXPECT_EQ(Pet::all[i].name, rows[i].name);
        EXPECT_EQ(Pet::all[i].emoji, rows[i].emoji);
        EXPECT_EQ(Pet::all[i].price, rows[i].price);
        EXPECT_EQ(Pet::all[i].reaction, rows[i].reaction);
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
    EXPECT_EQ(state.equipped, "Frog");
}

TEST(Pets, NameIsTheUsersOrTheDefault) {
    OrvaneState state;
    const Pet& mouse = Pet::all[0];
    EXPECT_EQ(pets::name(state, mouse), "Bert");
    state.names["mouse"] = "Squeaky";
    EXPECT_EQ(pets::name(state, mouse), "Squeaky");
    EXPECT_EQ(pets::name(state, Pet::all[2]), "Sulverster");
}

TEST(Pets, CountsOnlyCataloguePetsAsOwned) {
    OrvaneState state;
    state.owned = {"mouse", "cat", "unicorn", "Dog"};
    EXPECT_EQ(pets::ownedCount(state), 2u);
    EXPECT_TRUE(pets::owned(state, Pet::all[2]));
    EXPECT_FALSE(pets::owned(state, Pet::all[1]));
}

const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
const std::string thumbsUpMedium = "\U0001F44D\U0001F3FD";
const std::string letters23 = "abcdefghijklmnopqrstuvw";

struct NameCase {
    std::string typed;
    std::string kept;
};

class KeptNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(KeptNameTest, TrimsThenKeepsTwentyFourCharacters) {
    EXPECT_EQ(pets::keptName(GetParam().typed), GetParam().kept);
}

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

}  // namespace
}  // namespace orvane
