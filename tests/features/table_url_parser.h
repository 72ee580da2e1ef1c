// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/url.h"

namespace orvane::testing_support {

// A parser that knows only the texts it was given, for tests that must not depend on the
// toolkit. Any other text does not parse.
class TableUrlParser final : public platform::UrlParser {
  public:
    std::optional<platform::ParsedUrl> parse(std::string_view text) const override {
        const auto found = table.find(std::string(text));
        if (found == table.end())
            return std::nullopt;
        return found->second;
    }

    std::map<std::string, platform::ParsedUrl> table;
};

}  // namespace orvane::testing_support
