// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <utility>

namespace orvane {

// Uniform 64-bit draws. The planner takes one as an argument so tests can pass a seeded source.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual std::uint64_t next() = 0;
};

// The kernel's CSPRNG (getrandom) through the standard library; the library throws at
// construction rather than fall back to a weaker source.
class SystemRandom final : public RandomSource {
  public:
    SystemRandom() : device_("getentropy") {}
    std::uint64_t next() override;

  private:
    std::random_device device_;
};

// A uniform draw from [0, bound), bound > 0, without modulo bias (Lemire's multiply-and-reject).
std::uint64_t uniformBelow(RandomSource& random, std::uint64_t bound);

// Fisher–Yates over the first count places only: afterwards values[0, count) is a uniformly random
// ordered selection of count of the values, and the rest holds the others. count = size shuffles
// the whole span. Taking only what is kept saves the draws for the places that are dropped.
template <class T, std::size_t extent>
void shuffleFront(std::span<T, extent> values, std::size_t count, RandomSource& random) {
    if (count > values.size())
        count = values.size();
    for (std::size_t i = 0; i < count && i + 1 < values.size(); ++i) {
        const std::size_t j = i + static_cast<std::size_t>(uniformBelow(random, values.size() - i));
        using std::swap;
        swap(values[i], values[j]);
    }
}

template <class T, std::size_t extent>
void shuffle(std::span<T, extent> values, RandomSource& random) {
    shuffleFront(values, values.size(), random);
}

}  // namespace orvane
