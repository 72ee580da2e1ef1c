// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane {

// A point in time as seconds since 2001-01-01 00:00:00 UTC, fractions allowed. This is also the
// form instants take in the save file, so it stays a plain double rather than a chrono type.
using Instant = double;

// Seconds from the Unix epoch (1970) to the reference date (2001).
inline constexpr double unixToReference = 978'307'200.0;

inline constexpr double toUnixSeconds(Instant instant) {
    return instant + unixToReference;
}
inline constexpr Instant fromUnixSeconds(double seconds) {
    return seconds - unixToReference;
}

}  // namespace orvane
