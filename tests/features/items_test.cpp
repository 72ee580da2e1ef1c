#include "features/items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_opening.h"
#include "tests/features/table_url_parser.h"

namespace orvane {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* filesEntry = "/usr/share/applications/org.gnome.Nautilus.desktop";
constexpr const char* browserEntry = "/usr/share/applications/firefox-esr.desktop";

// What the toolkit's strict parser gives for the addresses these tests use; a text it rejects
// (and every other text here) is absent.
testing_support::TableUrlParser knownAddresses() {
    testing_support::TableUrlParser urls;
    urls.table = {
        {"https://www.apple.com/mac", {"https", "www.apple.com"}},
        {"http://localhost:8080/x", {"http", "localhost"}},
        {"https:", {"https", ""}},
        {"https://", {"https", ""}},
        {"HTTPS://www.apple.com/mac", {"HTTPS", "www.apple.com"}},
        {"ftp://files.example.org", {"ftp", "files.example.org"}},
        {"www.apple.com", {"", ""}},
        {"/Applications/Safari.app", {"", ""}},
        {"~/Documents", {"", ""}},
    };
    return urls;
}

class ItemsTest : public testing::Test {
  protected:
    ItemsTest() {
        opening.handlers = {{"inode/directory", filesEntry},
                            {"x-scheme-handler/https", browserEntry}};
        opening.names = {{browserEntry, "Firefox ESR"},
                         {"/home/tester/.local/share/applications/notes.desktop", "My Notes"}};
    }

    platform::FakeOpening opening;
    testing_support::TableUrlParser urls = knownAddresses();
};

TEST_F(ItemsTest, DefaultPinsAreTheFileManagerThenTheBrowser) {
    OrvaneState state;
    EXPECT_EQ(items::pins(state, opening), (Strings{filesEntry, browserEntry}));

    opening.handlers.erase("inode/directory");
    EXPECT_EQ(items::pins(state, opening), (Strings{browserEntry}));

    opening.handlers["inode/directory"] = browserEntry;
    EXPECT_EQ(items::pins(state, opening), (Strings{browserEntry}));

    opening.handlers.clear();
    EXPECT_EQ(items::pins(state, opening), Strings{});
}

TEST_F(ItemsTest, StoredPinsWinEvenWhenEmpty) {
    OrvaneState state;
    state.pinned = Strings{};
    EXPECT_EQ(items::pins(state, opening), Strings{});
    state.pinned = Strings{"/opt/b.desktop", "/opt/a.desktop"};
    EXPECT_EQ(items::pins(state, opening), (Strings{"/opt/b.desktop", "/opt/a.desktop"}));
}

struct DisplayCase {
    std::string item;
    std::string shown;
};

class DisplayTest : public ItemsTest, public testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayTest, NamesEveryKindOfItem) {
    EXPECT_EQ(items::display(opening, urls, GetParam().item), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Items, DisplayTest,
    testing::Values(DisplayCase{browserEntry, "Firefox ESR"},
                    DisplayCase{filesEntry, "org.gnome.Nautilus"},  // an entry without a Name
                    DisplayCase{"~/.local/share/applications/notes.desktop", "My Notes"},
                    DisplayCase{"/opt/Tool.DESKTOP", "Tool.DESKTOP"},
                    DisplayCase{"/Applications/Safari.app", "Safari"},
                    DisplayCase{"/Applications/Calculator.app/", "Calculator"},
                    DisplayCase{"/Applications/Notes.APP", "Notes.APP"},
                    DisplayCase{"/home/tester/Projects/", "Projects"},
                    DisplayCase{"/home/tester/Projects//", "Projects"},
                    DisplayCase{"/home/tester/report.pdf", "report.pdf"},
                    DisplayCase{"~/Documents", "Documents"}, DisplayCase{"/", "/"},
                    DisplayCase{"https://www.apple.com/mac", "www.apple.com"},
                    DisplayCase{"http://localhost:8080/x", "localhost"},
                    DisplayCase{"https:", "https:"}, DisplayCase{"https://", "https://"},
                    // Only the exact lower-case schemes are web addresses; the rest are paths.
                    DisplayCase{"HTTPS://www.apple.com/mac", "mac"},
                    DisplayCase{"ftp://files.example.org", "files.example.org"},
                    DisplayCase{"www.apple.com", "www.apple.com"}));

TEST(ItemPaths, LastComponentIgnoresTrailingSlashes) {
    EXPECT_EQ(items::lastPathComponent(""), "");
    EXPECT_EQ(items::lastPathComponent("///"), "/");
    EXPECT_EQ(items::lastPathComponent("name"), "name");
    EXPECT_EQ(items::lastPathComponent("/a/b"), "b");
    EXPECT_EQ(items::lastPathComponent("/a/b/"), "b");
    EXPECT_EQ(items::lastPathComponent("~"), "~");
}

TEST_F(ItemsTest, WebsitesNeedAnExactSchemeAndAHost) {
    EXPECT_TRUE(items::isWebsite(urls, "https://www.apple.com/mac"));
    EXPECT_TRUE(items::isWebsite(urls, "http://localhost:8080/x"));
    EXPECT_FALSE(items::isWebsite(urls, "https:"));
    EXPECT_FALSE(items::isWebsite(urls, "HTTPS://www.apple.com/mac"));
    EXPECT_FALSE(items::isWebsite(urls, "ftp://files.example.org"));
    EXPECT_FALSE(items::isWebsite(urls, "www.apple.com"));
    EXPECT_FALSE(items::isWebsite(urls, "not a url"));
}

TEST_F(ItemsTest, OpensAddressesInTheBrowserAndEverythingElseAsAPath) {
    items::open(opening, urls, "https://www.apple.com/mac");
    items::open(opening, urls, "http://localhost:8080/x");
    items::open(opening, urls, "~/Documents");
    items::open(opening, urls, "~");
    items::open(opening, urls, browserEntry);
    items::open(opening, urls, "HTTPS://www.apple.com/mac");
    items::open(opening, urls, "/home/tester/report.pdf");

    EXPECT_EQ(opening.openedUrls,
              (Strings{"https://www.apple.com/mac", "http://localhost:8080/x"}));
    EXPECT_EQ(opening.openedPaths,
              (Strings{"/home/tester/Documents", "/home/tester", browserEntry,
                       "HTTPS://www.apple.com/mac", "/home/tester/report.pdf"}));
}

}  // namespace
}  // namespace orvane
