// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <vector>

#include "platform/fake/seeded_random.h"

namespace orvane {
namespace {

// Hands out the given words in turn.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<std::uint64_t> words) : words_(std::move(words)) {}
    std::uint64_t next() override { return words_.at(used++); }
    std::size_t used = 0;

  private:
    std::vector<std::uint64_t> words_;
};

TEST(UniformBelow, MapsTheDrawOntoTheRangeByItsHighHalf) {
    // floor(x * bound / 2^64): the top of the draw's range maps to the top of the bound's.
    ScriptedRandom random({UINT64_MAX, (1ULL << 63) + 1, 0x5555555555555556ULL});
    EXPECT_EQ(uniformBelow(random, 10), 9u);
    EXPECT_EQ(uniformBelow(random, 10), 5u);
    EXPECT_EQ(uniformBelow(random, 3), 1u);
    EXPECT_EQ(random.used, 3u);
}

TEST(UniformBelow, RejectsTheDrawsThatWouldBiasTheResult) {
    // With bound 3, 2^64 mod 3 = 1: the one draw whose product has a low half of 0 is redrawn.
    ScriptedRandom random({0, UINT64_MAX});
    EXPECT_EQ(uniformBelow(random, 3), 2u);
    EXPECT_EQ(random.used, 2u);
    // With bound 10, 2^64 mod 10 = 6: a low half of 0 is redrawn, one of 10 is kept.
    ScriptedRandom ten({1ULL << 63, (1ULL << 63) + 1});
    EXPECT_EQ(uniformBelow(ten, 10), 5u);
    EXPECT_EQ(ten.used, 2u);
    // A bound of one needs no redraw, whatever comes.
    ScriptedRandom one({0});
    EXPECT_EQ(uniformBelow(one, 1), 0u);
}

TEST(UniformBelow, StaysBelowLargeBounds) {
    platform::SeededRandom random(3);
    const std::uint64_t bound = (1ULL << 63) + 12345;
    for (int i = 0; i < 10'000; ++i)
        ASSERT_LT(uniformBelow(random, bound), bound);
}

TEST(Shuffle, EveryOrderIsEquallyLikely) {
    platform::SeededRandom random(11);
    std::map<std::array<int, 4>, int> frequency;
    constexpr int draws = 48'000;
    for (int i = 0; i < draws; ++i) {
        std::array<int, 4> values{0, 1, 2, 3};
        shuffle(std::span(values), random);
        ++frequency[values];
    }
    ASSERT_EQ(frequency.size(), 24u);
    const double expected = draws / 24.0;
    double chiSquare = 0;
    for (const auto& [order, observed] : frequency)
        chiSquare += (observed - expected) * (observed - expected) / expected;
    EXPECT_LT(chiSquare, 49.728);  // 23 degrees of freedom at the 0.001 level
}

TEST(Shuffle, ShufflingTheFrontKeepsEveryValueAndDrawsOnlyForIt) {
    ScriptedRandom random(std::vector<std::uint64_t>(3, UINT64_MAX));
    std::vector<int> values(10);
    std::iota(values.begin(), values.end(), 0);
    shuffleFront(std::span(values), 3, random);
    EXPECT_EQ(random.used, 3u);
    // Each step swaps with the last place, which then holds what the step moved away.
    EXPECT_EQ(values, (std::vector<int>{9, 0, 1, 3, 4, 5, 6, 7, 8, 2}));
    std::sort(values.begin(), values.end());
    std::vector<int> all(10);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(values, all);
}

TEST(SystemRandom, DrawsFromTheKernel) {
    SystemRandom random;
    const std::uint64_t a = random.next();
    const std::uint64_t b = random.next();
    EXPECT_NE(a, b);  // equal by chance once in 2^64
    EXPECT_LT(uniformBelow(random, 6), 6u);
}

}  // namespace
}  // namespace orvane
