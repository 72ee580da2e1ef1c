// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/system_clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace orvane::platform {
namespace {

TEST(SystemClock, CountsFromTheReferenceDateAndUptimeNeverGoesBack) {
    SystemClock clock;
    const double unixNow = static_cast<double>(std::time(nullptr));
    // 2001-01-01 is 978,307,200 Unix seconds; a second of slack for the tick of time().
    EXPECT_NEAR(clock.now(), unixNow - 978'307'200.0, 2.0);

    const double first = clock.uptime();
    EXPECT_GT(first, 0.0);
    EXPECT_GE(clock.uptime(), first);
}

}  // namespace
}  // namespace orvane::platform
