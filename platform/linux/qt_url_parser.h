// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/url.h"

namespace orvane::platform {

// QUrl in strict mode. QUrl lower-cases the scheme, so the scheme is taken from the text as
// written; the host is QUrl's (lower-cased, percent-decoded).
class QtUrlParser final : public UrlParser {
  public:
    std::optional<ParsedUrl> parse(std::string_view text) const override;
};

}  // namespace orvane::platform
