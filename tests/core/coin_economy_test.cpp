// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/coin_economy.h"

#include <gtest/gtest.h>

#include <array>

namespace orvane {
namespace {

// Checks the wallet arithmetic, which works in whole cents: the bounds 0 and maxCents, crediting,
// the unlock that fills the wallet, and the text form. A credit both changes state.cents and
// returns what it paid, so the tests compare the two together.
TEST(CoinEconomy, ClampsIntoTheWallet) {
    EXPECT_EQ(CoinEconomy::clamped(-1), 0);
    EXPECT_EQ(CoinEconomy::clamped(500), 500);
    EXPECT_EQ(CoinEconomy::clamped(CoinEconomy::maxCents + 1), CoinEconomy::maxCents);
    EXPECT_EQ(CoinEconomy::clamped(INT64_MIN), 0);
    EXPECT_EQ(CoinEconomy::clamped(INT64_MAX), CoinEconomy::maxCents);
}

// The amount added is the returned value, not after minus before: a wallet of -7 ends at 0 while
// the credit reports 0 paid.
struct CreditCase {
    std::int64_t before;
    std::int64_t amount;
    std::int64_t added;
    std::int64_t after;
};

class CreditTest : public testing::TestWithParam<CreditCase> {};

TEST_P(CreditTest, AddsWithinTheLimitAndReportsWhatWasPaid) {
    const auto& c = GetParam();
    OrvaneState state;
    state.cents = c.before;
    EXPECT_EQ(CoinEconomy::credit(c.amount, state), c.added);
    EXPECT_EQ(state.cents, c.after);
}

// A wallet 100 cents below the limit takes 100 of the 500 offered. A negative amount takes nothing
// away, so 100 credited with -50 stays 100.
INSTANTIATE_TEST_SUITE_P(
    Wallets, CreditTest,
    testing::Values(CreditCase{0, 500, 500, 500},
                    CreditCase{CoinEconomy::maxCents - 100, 500, 100, CoinEconomy::maxCents},
                    CreditCase{CoinEconomy::maxCents, 500, 0, CoinEconomy::maxCents},
                    CreditCase{CoinEconomy::maxCents, 100, 0, CoinEconomy::maxCents},
                    CreditCase{100, -50, 0, 100},
                    CreditCase{-7, -50, 0, 0},  // a negative wallet is normalised all the same
                    CreditCase{2'000'000, 0, 0, CoinEconomy::maxCents},
                    CreditCase{0, INT64_MAX, CoinEconomy::maxCents, CoinEconomy::maxCents}));

TEST(CoinEconomy, SecondCreditAtTheLimitPaysNothing) {
    OrvaneState state;
    state.cents = CoinEconomy::maxCents - 100;
    EXPECT_EQ(CoinEconomy::credit(500, state), 100);
    EXPECT_EQ(CoinEconomy::credit(500, state), 0);
    EXPECT_EQ(state.cents, CoinEconomy::maxCents);
}

TEST(CoinEconomy, UnlockAllGrantsEveryPetAndAFullWallet) {
    static constexpr std::array<std::string_view, 3> ids{"mouse", "dog", "cat"};
    OrvaneState state;
    // Set to something other than 0, so that the reset checked below is visible.
    state.activeSeconds = 120;
    state.equipped = "dog";
    // This id is not in the list passed in. It must survive, because unlocking adds to the owned
    // set and does not replace it.
    state.owned.insert("unknown-pet");
    CoinEconomy::unlockAll(state, ids);
    EXPECT_EQ(state.owned, (std::set<std::string>{"cat", "dog", "mouse", "unknown-pet"}));
    EXPECT_EQ(state.cents, CoinEconomy::maxCents);
    EXPECT_EQ(state.activeSeconds, 0);
    EXPECT_EQ(state.equipped, "dog");
}

TEST(CoinEconomy, CoinsReadWithTwoDecimals) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00"}, {5, "0.05"}, {1234, "12.34"}, {3333, "33.33"}, {999'900, "9999.00"}};
    for (const auto& [cents, text] : cases)
        EXPECT_EQ(CoinEconomy::coins(cents), text) << cents;
}

}  // namespace
}  // namespace orvane
