// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::platform {

struct ParsedUrl {
    std::string scheme;  // as written, not lower-cased
    std::string host;    // empty when the address has none
};

// A strict URL parser (the toolkit's, never a hand-written one); nothing for text that does not
// parse as a URL.
class UrlParser {
  public:
    virtual ~UrlParser() = default;
    virtual std::optional<ParsedUrl> parse(std::string_view text) const = 0;
};

}  // namespace orvane::platform
