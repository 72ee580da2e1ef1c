// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/records.h"
#include "platform/result.h"

namespace orvane {

// The save file's JSON form: one compact object holding the whole state. Reading is strict and
// fails as a whole: a missing or null required key, a wrong type, a fraction or an out-of-range
// value in an integer field, an invalid identifier, malformed JSON or invalid UTF-8, a known key
// (or a key of names or snacks) given twice, and nesting deeper than 1024 levels. Unknown keys are
// ignored. Writing fails on a double JSON cannot express (NaN, infinity) and on invalid UTF-8.
struct SaveFile {
    SaveFile() = delete;

    static platform::Result<OrvaneState> decode(std::string_view bytes);
    // The same, but parses the string in place, without copying it, when its capacity leaves 64
    // spare bytes (the parser reads that far past the end): reserve size + 64 when reading.
    static platform::Result<OrvaneState> decode(const std::string& bytes);
    static platform::Result<OrvaneState> decode(const char* bytes) {
        return decode(std::string_view(bytes));
    }
    static platform::Result<std::string> encode(const OrvaneState& state);
};

}  // namespace orvane
