// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>

namespace orvane::text {
namespace {

bool isSpace(UChar32 c) {
    return c >= 0 && u_isUWhiteSpace(c);
}

// A character break iterator over UTF-8 text; its positions are byte offsets into that text.
class Characters {
  public:
    explicit Characters(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        utext_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        iterator_.reset(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (iterator_)
            iterator_->setText(utext_, status);
        if (U_FAILURE(status))
            iterator_.reset();
    }
    Characters(const Characters&) = delete;
    Characters& operator=(const Characters&) = delete;
    Characters(Characters&&) = delete;
    Characters& operator=(Characters&&) = delete;
    ~Characters() {
        iterator_.reset();
        utext_close(utext_);
    }

    icu::BreakIterator* get() const { return iterator_.get(); }

  private:
    UText* utext_ = nullptr;
    std::unique_ptr<icu::BreakIterator> iterator_;
};

// Without ICU's break data, code points are the nearest safe unit.
std::size_t codePointOffset(std::string_view text, std::size_t count) {
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    for (; count > 0 && offset < length; --count)
        U8_FWD_1(text.data(), offset, length);
    return static_cast<std::size_t>(offset);
}

std::size_t codePointOffsetFromEnd(std::string_view text, std::size_t count) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto offset = static_cast<std::int32_t>(text.size());
    for (; count > 0 && offset > 0; --count)
        U8_BACK_1(bytes, 0, offset);
    return static_cast<std::size_t>(offset);
}

bool isControl(UChar32 c) {
    return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F);
}

// LRE, RLE, PDF, LRO, RLO and LRI, RLI, FSI, PDI; the marks LRM, RLM and ALM stay.
bool isBidiFormatting(UChar32 c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void appendCodePoint(std::string& out, UChar32 c) {
    char bytes[U8_MAX_LENGTH];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, c);
    out.append(bytes, static_cast<std::size_t>(length));
}

constexpr std::string_view firstStrongIsolate = "\u2068";
constexpr std::string_view popDirectionalIsolate = "\u2069";
constexpr std::string_view ellipsis = "\u2026";

}  // namespace

std::string_view trimmed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (!isSpace(c))
            break;
        begin = next;
    }
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, begin, previous, c);
        if (!isSpace(c))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

bool isBlank(std::string_view text) {
    return trimmed(text).empty();
}

std::string lowercased(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string lower;
    unicode.toLower(icu::Locale::getRoot()).toUTF8String(lower);
    return lower;
}

std::size_t characterCount(std::string_view text) {
    Characters characters(text);
    auto* iterator = characters.get();
    if (!iterator)
        return static_cast<std::size_t>(
            icu::UnicodeString::fromUTF8(
                icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
                .countChar32());
    std::size_t count = 0;
    iterator->first();
    while (iterator->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
    Characters characters(text);
    auto* iterator = characters.get();
    if (!iterator)
        return text.substr(0, codePointOffset(text, count));
    std::int32_t end = iterator->first();
    for (; count > 0; --count) {
        const std::int32_t next = iterator->next();
        if (next == icu::BreakIterator::DONE)
            return text;
        end = next;
    }
    return text.substr(0, static_cast<std::size_t>(end));
}

std::string_view lastCharacters(std::string_view text, std::size_t count) {
    Characters characters(text);
    auto* iterator = characters.get();
    if (!iterator)
        return text.substr(codePointOffsetFromEnd(text, count));
    std::int32_t begin = iterator->last();
    for (; count > 0; --count) {
        const std::int32_t previous = iterator->previous();
        if (previous == icu::BreakIterator::DONE)
            return text;
        begin = previous;
    }
    return text.substr(static_cast<std::size_t>(begin));
}

std::string shown(std::string_view text) {
    std::string out;
    out.append(firstStrongIsolate);
    // Appends one character (or, without break data, one code point) cleaned; answers whether
    // it counts, which a dropped bidi mark does not. So showing shown text changes nothing.
    const auto append = [&out](std::string_view character) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(character.data());
        const auto length = static_cast<std::int32_t>(character.size());
        bool counts = false;
        for (std::int32_t offset = 0; offset < length;) {
            const std::int32_t begin = offset;
            UChar32 c;
            U8_NEXT(bytes, offset, length, c);
            if (c < 0 || isControl(c)) {
                appendCodePoint(out, 0xFFFD);
                counts = true;
            } else if (!isBidiFormatting(c)) {
                out.append(character.substr(static_cast<std::size_t>(begin),
                                            static_cast<std::size_t>(offset - begin)));
                counts = true;
            }
        }
        return counts;
    };
    // Only the characters shown, and the dropped marks among them, are looked at, however long
    // the text is. Past the bound, a character that would show cuts the text.
    std::size_t count = 0;
    bool cut = false;
    const auto take = [&](std::string_view character) {
        if (count < shownCharacters) {
            if (append(character))
                ++count;
            return true;
        }
        const std::size_t kept = out.size();
        cut = append(character);
        out.resize(kept);
        return !cut;
    };
    Characters characters(text);
    if (auto* iterator = characters.get()) {
        std::int32_t begin = iterator->first();
        for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
             begin = end, end = iterator->next()) {
            if (!take(text.substr(static_cast<std::size_t>(begin),
                                  static_cast<std::size_t>(end - begin))))
                break;
        }
    } else {
        for (std::size_t offset = 0; offset < text.size();) {
            const std::size_t next = offset + codePointOffset(text.substr(offset), 1);
            if (!take(text.substr(offset, next - offset)))
                break;
            offset = next;
        }
    }
    if (cut)
        out.append(ellipsis);
    out.append(popDirectionalIsolate);
    return out;
}

}  // namespace orvane::text
