// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace orvane {

namespace {

// How a byte starts in a JSON string: copied as it is, escaped, or the lead of a multi-byte
// UTF-8 sequence that must be checked.
enum ByteClass : std::uint8_t { plain, escaped, multiByte, invalid };

constexpr std::array<std::uint8_t, 256> byteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if (c < 0x20 || c == '"' || c == '\\')
            classes[c] = escaped;
        else if (c < 0x80)
            classes[c] = plain;
        else if (c >= 0xC2 && c <= 0xF4)
            classes[c] = multiByte;
        else
            classes[c] = invalid;  // continuation bytes, overlong leads C0/C1, F5 and above
    }
    return classes;
}();

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at p (lead byte C2 to F4), or 0. Refuses overlong
// forms, surrogates and code points above U+10FFFF.
std::size_t sequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = p[0];
    const std::size_t left = static_cast<std::size_t>(end - p);
    if (lead < 0xE0)
        return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (lead < 0xF0) {
        if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
        return 0;
    if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F))
        return 0;
    return 4;
}

// Whether none of the eight bytes at p needs a second look: no control character, quote,
// backslash or non-ASCII byte. Lets the common all-ASCII text be scanned a word at a time.
bool allPlain(const unsigned char* p) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const auto hasZero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    const std::uint64_t below20 = (word - ones * 0x20) & ~word & highs;
    return ((word & highs) | below20 | hasZero(word ^ (ones * '"')) |
            hasZero(word ^ (ones * '\\'))) == 0;
}

void appendEscape(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out.append("\\\"");
            return;
        case '\\':
            out.append("\\\\");
            return;
        case '\b':
            out.append("\\b");
            return;
        case '\f':
            out.append("\\f");
            return;
        case '\n':
            out.append("\\n");
            return;
        case '\r':
            out.append("\\r");
            return;
        case '\t':
            out.append("\\t");
            return;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0x0F]};
            out.append(escape, sizeof escape);
        }
    }
}

}  // namespace

bool JsonWriter::string(std::string_view text) {
    out_.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    const auto* run = p;  // start of the bytes not yet copied
    while (p < end) {
        while (end - p >= 8 && allPlain(p))
            p += 8;
        if (p == end)
            break;
        switch (byteClasses[*p]) {
            case plain:
                ++p;
                break;
            case escaped:
                out_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
                appendEscape(out_, *p);
                run = ++p;
                break;
            case multiByte: {
                const std::size_t length = sequenceLength(p, end);
                if (length == 0)
                    return false;
                p += length;
                break;
            }
            default:
                return false;
        }
    }
    out_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    out_.push_back('"');
    return true;
}

void JsonWriter::integer(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

bool JsonWriter::number(double value) {
    if (!std::isfinite(value))
        return false;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 2, value);
    char* last = result.ptr;
    // A whole value printed as bare digits would read back as an integer, and the reader refuses
    // integer literals of 2^64 and above, so keep it a double.
    if (std::find_if(buffer, last, [](char c) { return c == '.' || c == 'e'; }) == last) {
        *last++ = '.';
        *last++ = '0';
    }
    out_.append(buffer, last);
    return true;
}

}  // namespace orvane
