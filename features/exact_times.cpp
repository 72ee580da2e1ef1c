// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/exact_times.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cstdint>

namespace orvane::exact_times {
namespace {

// Spaces (every space separator, the no-break space among them) and tabs; not line breaks.
bool isBlank(UChar32 c) {
    // Malformed UTF-8 decodes to a negative value, which counts as not blank and so stops the
    // trimming.
    return c == '\t' || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR);
}

// Steps by whole code points from each end, because a space such as the no-break space takes more
// than one byte in UTF-8.
std::string_view withoutBlanks(std::string_view text) {
    const char* bytes = text.data();
    auto length = static_cast<std::int32_t>(text.size());
    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (!isBlank(c))
            break;
        begin = next;
    }
    // Stops at begin, so a text of nothing but blanks gives an empty view.
    while (length > begin) {
        std::int32_t previous = length;
        UChar32 c = 0;
        U8_PREV(bytes, begin, previous, c);
        if (!isBlank(c))
            break;
        length = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(length - begin));
}

// A whole base-10 integer with an optional sign; nothing else, not even a space.
std::optional<std::int64_t> integer(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Turns away empty text, a lone sign and a second sign, as in "+-5".
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The error covers numbers too large for 64 unsigned bits; the end check refuses trailing
    // characters, so the "9 " of "9 :05" fails.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr std::uint64_t largest = INT64_MAX;
    // The negative range reaches one further than the positive one.
    if (magnitude > largest + (negative ? 1 : 0))
        return std::nullopt;
    if (!negative)
        return static_cast<std::int64_t>(magnitude);
    // The magnitude of INT64_MIN does not fit in an int64_t, so it cannot be converted and negated
    // like the others.
    return magnitude == largest + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

}  // namespace

std::optional<std::int64_t> parseTime(std::string_view piece) {
    piece = withoutBlanks(piece);
    const std::size_t colon = piece.find(':');
    // Exactly one colon is required, so "9" and "09:30:00" both fail.
    if (colon == std::string_view::npos || piece.find(':', colon + 1) != std::string_view::npos)
        return std::nullopt;
    const auto hour = integer(piece.substr(0, colon));
    const auto minute = integer(piece.substr(colon + 1));
    // The range is checked after the sign is applied: "-0:30" passes as 30, while "-1:30" and
    // "24:00" fail.
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    // "09:30" gives 9 * 60 + 30 = 570.
    return *hour * 60 + *minute;
}

Parsed parse(std::string_view text) {
    Parsed parsed;
    for (;;) {
        const std::size_t comma = text.find(',');
        // Counted before parsing, so failures show up as a difference from times: "13:00,,19:00"
        // gives three pieces but only 780 and 1140, and complete() is false.
        ++parsed.pieces;
        if (const auto time = parseTime(text.substr(0, comma)))
            parsed.times.push_back(*time);
        // Tested after the piece is handled, so the text behind the last comma is parsed too;
        // without a comma, substr() above takes all that remains.
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return parsed;
}

}  // namespace orvane::exact_times
