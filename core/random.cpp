// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/random.h"

namespace orvane {

namespace {

__extension__ typedef unsigned __int128 Wide;

}  // namespace

std::uint64_t SystemRandom::next() {
    static_assert(sizeof(std::random_device::result_type) == 4);
    const std::uint64_t high = device_();
    return high << 32 | device_();
}

std::uint64_t uniformBelow(RandomSource& random, std::uint64_t bound) {
    Wide product = static_cast<Wide>(random.next()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        // 2^64 mod bound: the products whose low half falls below it would favour some results.
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = static_cast<Wide>(random.next()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

}  // namespace orvane
