// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text rules shared by the features. All text is UTF-8. "Characters" are user-perceived
// characters (extended grapheme clusters): an emoji with a skin tone, a family joined with ZWJ
// or a flag counts as one.
namespace orvane::text {

// Without the whitespace and line breaks at both ends (Unicode White_Space).
std::string_view trimmed(std::string_view text);

bool isBlank(std::string_view text);

// Full Unicode lower case, the same in every locale.
std::string lowercased(std::string_view text);

std::size_t characterCount(std::string_view text);

// The first or last count characters; the whole text when it is shorter. The cut always falls
// on a character boundary.
std::string_view firstCharacters(std::string_view text, std::size_t count);
std::string_view lastCharacters(std::string_view text, std::size_t count);

}  // namespace orvane::text
