// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// Appends compact JSON to one string. The caller places the punctuation and the fixed keys; the
// writer formats values. Texts are checked to be valid UTF-8 and doubles to be finite, since JSON
// can express neither a broken text nor NaN or infinity.
class JsonWriter {
  public:
    explicit JsonWriter(std::size_t expectedSize) { out_.reserve(expectedSize); }

    // Punctuation and pre-quoted keys, copied as they are.
    void raw(std::string_view json) { out_.append(json); }
    void raw(char json) { out_.push_back(json); }

    // A quoted, escaped text; false when the text is not valid UTF-8.
    [[nodiscard]] bool string(std::string_view text);

    void integer(std::int64_t value);
    void boolean(bool value) { out_.append(value ? "true" : "false"); }

    // The shortest form that reads back as the same double, always with a fraction or an
    // exponent; false for NaN and infinity.
    [[nodiscard]] bool number(double value);

    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

}  // namespace orvane
