// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/items.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/store.h"
#include "platform/fake/fake_opening.h"
#include "platform/fake/fakes.h"
#include "tests/features/table_url_parser.h"
#include "tests/features/test_store.h"

namespace orvane {
namespace {

using Strings = std::vector<std::string>;

// Exercises the rules for items, which are plain texts: desktop entries, paths or web addresses.
// The first half names and opens them through a recording fake and a fixed table of parsed
// addresses, without a store. The second half pins, unpins and groups them through a store, and
// checks both the live state and the saved copy. The two entries here act as the default file
// manager and browser throughout, and the defaults apply only while no pin list is stored.
constexpr const char* filesEntry = "/usr/share/applications/org.gnome.Nautilus.desktop";
constexpr const char* browserEntry = "/usr/share/applications/firefox-esr.desktop";

// What the toolkit's strict parser gives for the addresses these tests use; a text it rejects
// (and every other text here) is absent.
testing_support::TableUrlParser knownAddresses() {
    testing_support::TableUrlParser urls;
    // An empty scheme means the text parsed but names no scheme, which differs from a text that is
    // absent. The scheme keeps its case as typed, so HTTPS can be told apart from https.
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

// Holds the system side of the rules in plain fields, so a test can change the handlers midway and
// ask again.
class ItemsTest : public testing::Test {
  protected:
    ItemsTest() {
        // The default pins come from these two lookups: the handler for folders and the one for
        // https addresses.
        opening.handlers = {{"inode/directory", filesEntry},
                            {"x-scheme-handler/https", browserEntry}};
        // The file manager has no name here on purpose, to reach the fallback to its file name.
        // The second key is a full path, so an item written with a tilde is found only after
        // expansion.
        opening.names = {{browserEntry, "Firefox ESR"},
                         {"/home/tester/.local/share/applications/notes.desktop", "My Notes"}};
    }

    platform::FakeOpening opening;
    testing_support::TableUrlParser urls = knownAddresses();
};

// A missing handler is left out rather than pinned as an empty text, and an entry that handles
// both kinds is pinned once.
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

// No list and an empty list are different: the first means the defaults, the second that nothing
// is pinned. A stored list also keeps its own order.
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

// The .desktop and .app endings are matched by exact case, so Tool.DESKTOP and Notes.APP keep
// theirs. Other endings, such as .pdf, stay as well.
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

// A text of slashes alone gives one slash, so the root still has a name, while an empty text stays
// empty.
TEST(ItemPaths, LastComponentIgnoresTrailingSlashes) {
    EXPECT_EQ(items::lastPathComponent(""), "");
    EXPECT_EQ(items::lastPathComponent("///"), "/");
    EXPECT_EQ(items::lastPathComponent("name"), "name");
    EXPECT_EQ(items::lastPathComponent("/a/b"), "b");
    EXPECT_EQ(items::lastPathComponent("/a/b/"), "b");
    EXPECT_EQ(items::lastPathComponent("~"), "~");
}

// The last text is not in the table, so it stands for an address the parser rejects.
TEST_F(ItemsTest, WebsitesNeedAnExactSchemeAndAHost) {
    EXPECT_TRUE(items::isWebsite(urls, "https://www.apple.com/mac"));
    EXPECT_TRUE(items::isWebsite(urls, "http://localhost:8080/x"));
    EXPECT_FALSE(items::isWebsite(urls, "https:"));
    EXPECT_FALSE(items::isWebsite(urls, "HTTPS://www.apple.com/mac"));
    EXPECT_FALSE(items::isWebsite(urls, "ftp://files.example.org"));
    EXPECT_FALSE(items::isWebsite(urls, "www.apple.com"));
    EXPECT_FALSE(items::isWebsite(urls, "not a url"));
}

// One fake takes all the calls, so each list also proves the order of opening. A desktop entry
// goes the way of a path, and a lone tilde becomes the home folder.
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

struct ClickCase {
    // Also used as the test's name, so it has to be unique and made of letters, digits and
    // underscores only.
    const char* name;
    std::string item;
    // Process ids brought forward. In these cases either this list or one of the two below holds
    // the single result.
    std::vector<std::int64_t> activated;
    Strings openedPaths;
    Strings openedUrls;
};

// GoogleTest finds this by its argument type and prints the short name in its messages.
void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

// A program without an entry runs, and Firefox twice; the file manager does not run.
class ClickTest : public ItemsTest, public testing::WithParamInterface<ClickCase> {
  protected:
    platform::FakeApplications applications;
    // The first program has no entry path and must not match any item. Of the two with the
    // browser's path, 40 comes first and is the one expected to come forward.
    std::vector<platform::RunningApp> apps{{.processId = 30},
                                           {.processId = 40, .desktopFilePath = browserEntry},
                                           {.processId = 50, .desktopFilePath = browserEntry}};
};

TEST_P(ClickTest, ARunningApplicationComesForwardAndAnythingElseOpens) {
    items::openOrActivate(opening, urls, applications, apps, GetParam().item);
    EXPECT_EQ(applications.activated, GetParam().activated);
    EXPECT_EQ(opening.openedPaths, GetParam().openedPaths);
    EXPECT_EQ(opening.openedUrls, GetParam().openedUrls);
}

// A trailing slash makes the text differ from the running program's path, so that item is opened
// as a path instead of activating process 40.
INSTANTIATE_TEST_SUITE_P(
    Items, ClickTest,
    testing::Values(
        ClickCase{"RunningEntryActivatesItsFirstProcess", browserEntry, {40}, {}, {}},
        ClickCase{"EntryThatDoesNotRun", filesEntry, {}, {filesEntry}, {}},
        ClickCase{"ComparedExactly",
                  std::string(browserEntry) + "/",
                  {},
                  {std::string(browserEntry) + "/"},
                  {}},
        ClickCase{"Website", "https://www.apple.com/mac", {}, {}, {"https://www.apple.com/mac"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Adds the same default handlers to the store tests. No names are set, as nothing here displays an
// item.
class ItemStoreTest : public testing_support::StoreTest {
  protected:
    ItemStoreTest() {
        opening.handlers = {{"inode/directory", filesEntry},
                            {"x-scheme-handler/https", browserEntry}};
    }

    // Each group made here has an id of its own, which the tests below use to tell an edited group
    // from a new one.
    Group group(std::string name) const {
        Group made;
        made.name = std::move(name);
        made.items = {"https://www.apple.com/mac", "/home/tester/Projects"};
        return made;
    }

    platform::FakeOpening opening;
};

// Removing a default first turns the defaults into a stored list, then drops the one item: {files,
// browser} becomes {files}. Removing the last one stores an empty list instead of clearing it.
TEST_F(ItemStoreTest, UnpinningADefaultStoresTheOtherOne) {
    start();
    EXPECT_EQ(items::pins(state(), opening), (Strings{filesEntry, browserEntry}));
    items::unpin(store(), opening, browserEntry);
    EXPECT_EQ(state().pinned, (Strings{filesEntry}));
    EXPECT_EQ(saved().pinned, (Strings{filesEntry}));

    items::unpin(store(), opening, filesEntry);
    EXPECT_EQ(state().pinned, Strings{});
    EXPECT_EQ(items::pins(state(), opening), Strings{});  // the defaults do not come back
}

TEST_F(ItemStoreTest, UnpinningEitherDefaultKeepsTheOther) {
    for (const auto& [unpinned, kept] :
         {std::pair{filesEntry, browserEntry}, std::pair{browserEntry, filesEntry}}) {
        // Without this the list stored in the first round would be loaded in the second, and the
        // defaults would no longer apply.
        files.files.erase(saveFile());  // a first start each time
        start();
        items::unpin(store(), opening, unpinned);
        EXPECT_EQ(items::pins(state(), opening), Strings{kept});
    }
}

// Even with nothing to remove, the list is stored. From then on the pins are fixed and no longer
// follow the default handlers.
TEST_F(ItemStoreTest, UnpinningWhatIsNotPinnedStillWritesTheDefaults) {
    start();
    items::unpin(store(), opening, "/opt/never.desktop");
    EXPECT_EQ(files.writes, 1);
    EXPECT_EQ(saved().pinned, (Strings{filesEntry, browserEntry}));
}

// A stored list may hold repeats, and removing only the first match would leave the item pinned.
TEST_F(ItemStoreTest, UnpinDropsEveryCopyAndKeepsTheOrder) {
    OrvaneState before;
    before.pinned = Strings{"/a.desktop", "/b.desktop", "/a.desktop", "/c.desktop"};
    start(before);
    items::unpin(store(), opening, "/a.desktop");
    EXPECT_EQ(state().pinned, (Strings{"/b.desktop", "/c.desktop"}));
}

// The first pin stores the defaults along with the new item, in one write. Pinning something
// already in the list, be it added or a default, writes nothing.
TEST_F(ItemStoreTest, PinningAppendsOnce) {
    start();
    const std::string editor = "/usr/share/applications/org.gnome.TextEditor.desktop";
    items::pin(store(), opening, editor);
    EXPECT_EQ(state().pinned, (Strings{filesEntry, browserEntry, editor}));
    EXPECT_EQ(files.writes, 1);

    items::pin(store(), opening, editor);
    items::pin(store(), opening, filesEntry);
    EXPECT_EQ(files.writes, 1);
    EXPECT_EQ(state().pinned, (Strings{filesEntry, browserEntry, editor}));

    // Exact text: the same folder with a trailing slash is another item.
    items::pin(store(), opening, "/home/tester/Projects");
    items::pin(store(), opening, "/home/tester/Projects/");
    // Three from before and both spellings of the folder.
    EXPECT_EQ(state().pinned->size(), 5u);
}

// An empty stored list counts as the user's list, so the defaults must not slip in ahead of the
// new pin.
TEST_F(ItemStoreTest, PinningIntoAnEmptyListKeepsItEmptyOtherwise) {
    OrvaneState before;
    before.pinned = Strings{};
    start(before);
    items::pin(store(), opening, "/opt/a.desktop");
    EXPECT_EQ(state().pinned, (Strings{"/opt/a.desktop"}));
}

// The wide space U+3000 counts as blank too. A blank name leaves the groups alone and writes
// nothing.
TEST_F(ItemStoreTest, BlankGroupNamesAreIgnored) {
    start();
    for (const char* name : {"", "   ", " \n\t", "\u3000"})
        items::putGroup(store(), group(name));
    EXPECT_TRUE(state().groups.empty());
    EXPECT_EQ(files.writes, 0);

    // Blanks are looked at only to refuse a name. One that passes is stored untrimmed.
    items::putGroup(store(), group(" Work "));
    ASSERT_EQ(state().groups.size(), 1u);
    EXPECT_EQ(state().groups[0].name, " Work ");
    EXPECT_EQ(saved().groups, state().groups);
}

TEST_F(ItemStoreTest, PuttingAGroupReplacesItInPlaceOrAppendsIt) {
    OrvaneState before;
    before.groups = {group("One"), group("Two"), group("Three")};
    start(before);

    // The copy keeps its id, and that is what marks it as the same group once the name, items and
    // symbol have all changed.
    Group edited = state().groups[1];
    edited.name = "Second";
    edited.items = {"/b", "/a", "/b"};  // stored as given
    edited.symbol = "star.fill";
    items::putGroup(store(), edited);
    ASSERT_EQ(state().groups.size(), 3u);
    EXPECT_EQ(state().groups[0], before.groups[0]);
    EXPECT_EQ(state().groups[1], edited);
    EXPECT_EQ(state().groups[2], before.groups[2]);

    // A new id matches no stored group, so this one goes to the end.
    const Group fresh = group("Four");
    items::putGroup(store(), fresh);
    ASSERT_EQ(state().groups.size(), 4u);
    EXPECT_EQ(state().groups[3], fresh);
    EXPECT_EQ(saved().groups, state().groups);
}

TEST_F(ItemStoreTest, DeletingAGroupSavesEvenWhenNoneMatched) {
    OrvaneState before;
    before.groups = {group("One"), group("Two"), group("Three")};
    before.groups[2].id = before.groups[0].id;  // a hand-edited file may repeat an id
    start(before);

    // A random id matches none of the three, yet the save still happens and leaves the list as it
    // was.
    items::deleteGroup(store(), Uuid::random());
    EXPECT_EQ(files.writes, 1);
    EXPECT_EQ(state().groups, before.groups);

    // Two groups share this id and both go, which leaves only the middle one of the three.
    items::deleteGroup(store(), before.groups[0].id);
    ASSERT_EQ(state().groups.size(), 1u);
    EXPECT_EQ(state().groups[0], before.groups[1]);
    EXPECT_EQ(saved().groups, state().groups);
}

}  // namespace
}  // namespace orvane
