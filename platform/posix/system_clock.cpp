// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/system_clock.h"

#include <time.h>

namespace orvane::platform {

namespace {

// Reads kernel clocks as fractional seconds, so 2 s and 500,000,000 ns give 2.5; a clock that
// cannot be read gives 0.
double seconds(clockid_t clock) {
    timespec value{};
    if (::clock_gettime(clock, &value) != 0)
        return 0;
    return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_nsec) / 1e9;
}

}  // namespace

Instant SystemClock::now() const {
    // Wall time may jump when the system clock is set, unlike uptime().
    return fromUnixSeconds(seconds(CLOCK_REALTIME));
}

double SystemClock::uptime() const {
    return seconds(CLOCK_MONOTONIC);
}

double bootSeconds() {
    return seconds(CLOCK_BOOTTIME);
}

}  // namespace orvane::platform
