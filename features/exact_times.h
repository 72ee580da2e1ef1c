// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The planner's exact-times field: 24-hour times of day separated by commas, "13:00, 19:00".
namespace orvane::exact_times {

inline constexpr const char* formatError = "Use valid 24-hour times, for example 09:30, 18:00.";

// One piece as a minute of the day, 0 to 1439. Spaces and tabs around the piece are ignored
// (line breaks are not); the hour and the minute are whole decimal numbers that may carry a sign,
// with nothing else beside the colon, so "9:5" is 545 and "9 :05" is nothing.
std::optional<std::int64_t> parseTime(std::string_view piece);

struct Parsed {
    std::vector<std::int64_t> times;  // the pieces that parsed, in the order typed
    std::size_t pieces = 0;           // every piece, empty ones included

    // Every piece parsed and there was at least one: what an exact-time goal needs.
    bool complete() const { return !times.empty() && times.size() == pieces; }
};

// The whole field, split at every comma: an empty text is one empty piece, and a trailing comma
// adds one.
Parsed parse(std::string_view text);

}  // namespace orvane::exact_times
