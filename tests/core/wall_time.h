// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/instant.h"

namespace orvane::testing {

// Days since 1970-01-01 of a Gregorian date (Howard Hinnant's days_from_civil), so expectations
// are written without the calendar code under test.
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// A wall time with the UTC offset in force, "2024-11-03 01:30 -04:00" or with seconds
// "2024-06-01 10:00:30 +05:30".
inline Instant wall(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, offsetHour = 0,
        offsetMinute = 0;
    char sign = '+';
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d %c%d:%d", &year, &month, &day, &hour, &minute,
                    &second, &sign, &offsetHour, &offsetMinute) != 9) {
        second = 0;
        if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d %c%d:%d", &year, &month, &day, &hour, &minute,
                        &sign, &offsetHour, &offsetMinute) != 8)
            throw std::invalid_argument("not a wall time: " + text);
    }
    const std::int64_t offset = (sign == '-' ? -1 : 1) * (offsetHour * 3600 + offsetMinute * 60);
    const std::int64_t unix =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
        hour * 3600 + minute * 60 + second - offset;
    return fromUnixSeconds(static_cast<double>(unix));
}

}  // namespace orvane::testing
