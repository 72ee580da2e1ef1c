// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_url_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace orvane::platform {

namespace {

// Scheme and host, comparable and printable.
std::optional<std::pair<std::string, std::string>> flat(const std::optional<ParsedUrl>& url) {
    if (!url) {
        return std::nullopt;
    }
    // Equality and printing come with the pair of strings, so gtest can compare and show both. The
    // optional around it keeps "not a URL" apart from a URL whose scheme and host are both empty.
    return std::pair(url->scheme, url->host);
}

struct UrlCase {
    std::string text;
    std::optional<ParsedUrl> expected;
};

void PrintTo(const UrlCase& url, std::ostream* out) {
    *out << '"' << url.text << '"';
}

class QtUrlParserCases : public ::testing::TestWithParam<UrlCase> {};

// The expected value goes through flat() too, so a case that expects std::nullopt fails if the
// parser returns an empty ParsedUrl.
TEST_P(QtUrlParserCases, ParsesStrictly) {
    EXPECT_EQ(flat(QtUrlParser().parse(GetParam().text)), flat(GetParam().expected))
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QtUrlParserCases,
    ::testing::Values(UrlCase{"https://example.com/a?b#c", ParsedUrl{"https", "example.com"}},
                      // The scheme as written: only an exact "https" opens a browser.
                      UrlCase{"HTTPS://example.com", ParsedUrl{"HTTPS", "example.com"}},
                      UrlCase{"Http://Example.COM", ParsedUrl{"Http", "example.com"}},
                      UrlCase{"https:", ParsedUrl{"https", ""}},
                      UrlCase{"http://[::1]:8080/", ParsedUrl{"http", "::1"}},
                      UrlCase{"/home/me/Documents", ParsedUrl{"", ""}},
                      UrlCase{"~/Documents", ParsedUrl{"", ""}},
                      UrlCase{"mailto:me@example.com", ParsedUrl{"mailto", ""}},
                      UrlCase{"", std::nullopt}, UrlCase{"/home/me/My Folder", std::nullopt},
                      UrlCase{" https://example.com", std::nullopt},
                      UrlCase{"https://exa mple.com", std::nullopt},
                      UrlCase{"https://example.com/%zz", std::nullopt},
                      UrlCase{"https://example.com:99999/", std::nullopt}));

}  // namespace
}  // namespace orvane::platform
