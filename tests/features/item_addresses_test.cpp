// SPDX-License-Identifier: GPL-3.0-or-later
// The item rules over the toolkit's own URL parser, for the texts people really type.
#ifdef ORVANE_WITH_QT_URLS

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/items.h"
#include "platform/fake/fake_opening.h"
#include "platform/linux/qt_url_parser.h"

namespace orvane {
namespace {

// Checks how an item's text is named, classed as a website and opened when Qt's own parser reads
// it, with a fake that records what was opened instead of opening it. Being a website and opening
// in the browser are separate answers: "https:" has the scheme but no host, so it is no website
// and still goes to the browser.
struct AddressCase {
    std::string item;
    std::string shown;
    bool website;
    bool opensInBrowser;
};

class AddressTest : public testing::TestWithParam<AddressCase> {
  protected:
    platform::FakeOpening opening;
    platform::QtUrlParser urls;
};

TEST_P(AddressTest, NamesAndOpensWhatTheParserAccepts) {
    const auto& c = GetParam();
    EXPECT_EQ(items::display(opening, urls, c.item), c.shown);
    EXPECT_EQ(items::isWebsite(urls, c.item), c.website);

    items::open(opening, urls, c.item);
    // Paths are opened with the tilde expanded, so ~/Documents is expected in its full form. The
    // web addresses here have no leading tilde to expand.
    const std::vector<std::string> one{opening.expandTilde(c.item)};
    // Exactly one of the two lists receives the item and the other stays empty. Even the empty
    // text is handed over once, as a path.
    EXPECT_EQ(opening.openedUrls, c.opensInBrowser ? one : std::vector<std::string>{});
    EXPECT_EQ(opening.openedPaths, c.opensInBrowser ? std::vector<std::string>{} : one);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressTest,
    testing::Values(
        AddressCase{"https://www.apple.com/mac", "www.apple.com", true, true},
        AddressCase{"http://localhost:8080/x?y=1#z", "localhost", true, true},
        AddressCase{"https://user@example.org", "example.org", true, true},
        AddressCase{"https:", "https:", false, true},
        AddressCase{"https://", "https://", false, true},
        // Only the exact lower-case schemes are web addresses; everything else is a path.
        AddressCase{"HTTPS://www.apple.com/mac", "mac", false, false},
        AddressCase{"Https://www.apple.com", "www.apple.com", false, false},
        AddressCase{"ftp://files.example.org", "files.example.org", false, false},
        AddressCase{"mailto:someone@example.org", "mailto:someone@example.org", false, false},
        AddressCase{"www.apple.com", "www.apple.com", false, false},
        AddressCase{"https://exa mple.com", "exa mple.com", false, false},  // does not parse
        AddressCase{"/Applications/Safari.app", "Safari", false, false},
        AddressCase{"/home/tester/My Projects/", "My Projects", false, false},
        AddressCase{"~/Documents", "Documents", false, false},
        AddressCase{"/usr/share/applications/firefox-esr.desktop", "firefox-esr", false, false},
        AddressCase{"", "", false, false}));

}  // namespace
}  // namespace orvane

#endif
