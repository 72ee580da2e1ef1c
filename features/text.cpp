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

// Trims, lowercases, counts and cuts UTF-8 text through ICU. Counting and cutting build a
// Characters over the text, walk its boundaries as byte offsets, and fall back to code points when
// get() returns null. Trimming decodes code points directly; ICU reports ill-formed bytes as a
// negative value, which is not a space here, so such bytes stop the trim and are kept. Trimmed and
// cut results are views into the caller's bytes, which must outlive them.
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
        // ICU calls do nothing once status holds a failure, so one check covers all the steps. A
        // failure leaves the iterator null, which sends callers to their fallback.
        if (U_FAILURE(status))
            iterator_.reset();
    }
    Characters(const Characters&) = delete;
    Characters& operator=(const Characters&) = delete;
    Characters(Characters&&) = delete;
    Characters& operator=(Characters&&) = delete;
    ~Characters() {
        // The iterator was set on utext_, so it is destroyed before that UText is closed.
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
    // All-whitespace text arrives with begin equal to length, so this loop is skipped and the
    // result is empty.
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
    // Full case mapping can change the length: İ (2 bytes) becomes i with a combining dot (3
    // bytes), so offsets into the input do not fit the result.
    unicode.toLower(icu::Locale::getRoot()).toUTF8String(lower);
    return lower;
}

std::size_t characterCount(std::string_view text) {
    Characters characters(text);
    auto* iterator = characters.get();
    // For e, a combining accent and x, the iterator counts 2 characters, while this fallback
    // counts 3 code points.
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
    // With e, a 2-byte combining accent and x, the boundaries are 0, 3 and 4, so a count of 1 ends
    // at byte 3. A count of 0 gives an empty view.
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
    // Starts past the last byte and steps back; in the same 4-byte example a count of 1 begins at
    // byte 3.
    std::int32_t begin = iterator->last();
    for (; count > 0; --count) {
        const std::int32_t previous = iterator->previous();
        if (previous == icu::BreakIterator::DONE)
            return text;
        begin = previous;
    }
    return text.substr(static_cast<std::size_t>(begin));
}

}  // namespace orvane::text
