// SPDX-License-Identifier: GPL-3.0-or-later
// The save-file reader on arbitrary bytes: it must never crash, hang or leak, and whatever it
// accepts must write back to bytes that read as the same state and write identically again.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/save_file.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_save_file: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = orvane::SaveFile::decode(bytes);

    // The in-place path reads the spare capacity of a string; it must agree with the copy.
    std::string padded(bytes);
    padded.reserve(size + 64);
    const auto inPlace = orvane::SaveFile::decode(padded);
    if (inPlace.ok() != decoded.ok())
        broken("the in-place read disagrees with the copying read");
    if (!decoded.ok())
        return 0;
    if (!(inPlace.value() == decoded.value()))
        broken("the in-place read gives another state");

    const auto encoded = orvane::SaveFile::encode(decoded.value());
    if (!encoded.ok())
        broken("an accepted file cannot be written back");
    const auto again = orvane::SaveFile::decode(encoded.value());
    if (!again.ok())
        broken("the written file cannot be read");
    if (!(again.value() == decoded.value()))
        broken("the written file reads as another state");
    const auto reencoded = orvane::SaveFile::encode(again.value());
    if (!reencoded.ok() || reencoded.value() != encoded.value())
        broken("writing the state again gives other bytes");
    return 0;
}
