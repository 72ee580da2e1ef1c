// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's list logic, without widgets: what is listed, in which order, and what a search
// text keeps.

#include "features/launcher_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/applications.h"
#include "platform/fake/fake_desktop_entries.h"
#include "platform/fake/fake_opening.h"
#include "tests/features/table_url_parser.h"

namespace orvane::launcher {
namespace {

// Checks the list behind the launcher: gathering candidates, sorting them, dropping repeats and
// searching them. Candidates go in through setCandidates(), sorted() gives them back in display
// order, and filter() answers with positions in that order, which names() turns into readable
// names for comparison. Each LauncherSearch here is built for "en_US", so the expected orders are
// those of that locale. The last fixture starts one step earlier and builds the candidates from
// fake desktop entries and running apps before they are sorted.
std::vector<std::string> names(const LauncherSearch& search, const std::vector<std::size_t>& at) {
    std::vector<std::string> out;
    for (const std::size_t i : at)
        out.push_back(search.sorted()[i].name);
    return out;
}

// The empty query keeps every candidate, so the result is the whole list in sorted order.
std::vector<std::string> sortedNames(const std::vector<std::string>& input) {
    LauncherSearch search("en_US");
    std::vector<Candidate> list;
    // Each name gets a path of its own, because candidates sharing a path collapse into one. The
    // paths also count up in input order, so falling back on the path for near-equal names would
    // show: "GIMP", "gimp", "Gimp" would stay as given instead of becoming "gimp", "Gimp", "GIMP".
    for (std::size_t i = 0; i < input.size(); ++i)
        list.push_back({"/apps/" + std::to_string(i) + ".desktop", input[i]});
    search.setCandidates(std::move(list));
    return names(search, search.filter(""));
}

// The input of each case differs from its expected order, so a list passed through unsorted fails.
// The description also serves as the test's name.
struct OrderCase {
    const char* what;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

class LauncherOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LauncherOrder, SortsLikeAFileBrowser) {
    EXPECT_EQ(sortedNames(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherOrder,
                         ::testing::Values(OrderCase{"digit runs by value",
                                                     {"file10", "file2", "file1"},
                                                     {"file1", "file2", "file10"}},
                                           OrderCase{"case does not split the alphabet",
                                                     {"zebra", "Apple", "banana", "Cherry"},
                                                     {"Apple", "banana", "Cherry", "zebra"}},
                                           OrderCase{"accents sort with their letter",
                                                     {"Zoo", "\u00c9clair", "Eagle", "Ferry"},
                                                     {"Eagle", "\u00c9clair", "Ferry", "Zoo"}},
                                           OrderCase{"case-only differences get a fixed order",
                                                     {"GIMP", "gimp", "Gimp"},
                                                     {"gimp", "Gimp", "GIMP"}},
                                           OrderCase{"width-only differences get a fixed order",
                                                     {"\uff21pp", "App"},
                                                     {"App", "\uff21pp"}},
                                           OrderCase{"numbers before letters",
                                                     {"Xterm", "2048", "7-Zip"},
                                                     {"7-Zip", "2048", "Xterm"}}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "case-only differences get a fixed order"
                             // becomes "case_only_differences_get_a_fixed_order". Two descriptions
                             // that differ only in punctuation would clash. The cast matters
                             // because isalnum is undefined for negative char values.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The expected names stand in sorted order, not in the order the fixture adds them.
struct FilterCase {
    const char* query;
    std::vector<std::string> expected;
};

class LauncherFilter : public ::testing::TestWithParam<FilterCase> {
  protected:
    void SetUp() override {
        // The folder names and "org.gnome" occur in paths but in no display name, so a query for
        // them finds something only if paths are searched.
        search.setCandidates(
            {{"/usr/share/applications/org.gnome.Calculator.desktop", "Calculator"},
             {"/usr/share/applications/firefox-esr.desktop", "Firefox ESR"},
             {"/usr/share/applications/gimp.desktop", "GNU Image Program"},
             {"/usr/share/applications/stra.desktop", "Stra\u00dfenkarte"},
             {"/usr/share/applications/wide.desktop", "\uff37\uff49\uff44\uff45"},
             {"/usr/share/applications/cafe.desktop", "Caf\u00e9"}});
    }
    // GoogleTest builds a new fixture object for each case, so no query sees state left by
    // another.
    LauncherSearch search{"en_US"};
};

TEST_P(LauncherFilter, KeepsNamesContainingTheQuery) {
    EXPECT_EQ(names(search, search.filter(GetParam().query)), GetParam().expected)
        << "query: " << GetParam().query;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherFilter,
    ::testing::Values(FilterCase{"calc", {"Calculator"}}, FilterCase{"CALC", {"Calculator"}},
                      FilterCase{"lat", {"Calculator"}},
                      // Full-width letters find their ordinary form and the other way round.
                      FilterCase{"\uff43\uff41\uff4c\uff43", {"Calculator"}},
                      FilterCase{"wide", {"\uff37\uff49\uff44\uff45"}},
                      // The directory part of the path is never searched.
                      FilterCase{"applications", {}}, FilterCase{"org.gnome", {}},
                      FilterCase{"share", {}},
                      // Case folding, not upper-casing: sharp s matches "ss".
                      FilterCase{"strasse", {"Stra\u00dfenkarte"}},
                      // Accents are not folded away.
                      FilterCase{"cafe", {}}, FilterCase{"CAF\u00c9", {"Caf\u00e9"}},
                      // Used as typed: a space keeps only names with a space.
                      FilterCase{" ", {"Firefox ESR", "GNU Image Program"}},
                      FilterCase{"calc ", {}},
                      FilterCase{"",
                                 {"Caf\u00e9", "Calculator", "Firefox ESR", "GNU Image Program",
                                  "Stra\u00dfenkarte", "\uff37\uff49\uff44\uff45"}}));

// Identity is the path, not the name: four candidates go in, the repeated calc.desktop is dropped,
// and both Terminals stay because their paths differ.
TEST(LauncherSearch, APathIsListedOnceAndTheSameNameUnderTwoPathsTwiceSideBySide) {
    LauncherSearch search("en_US");
    search.setCandidates({{"/home/u/.local/share/applications/term.desktop", "Terminal"},
                          {"/usr/share/applications/calc.desktop", "Calculator"},
                          {"/usr/share/applications/term.desktop", "Terminal"},
                          {"/usr/share/applications/calc.desktop", "Calculator"}});
    // Stops the test here on a wrong size, since the lines below index up to element 2.
    ASSERT_EQ(search.sorted().size(), 3u);
    EXPECT_EQ(search.sorted()[0].path, "/usr/share/applications/calc.desktop");
    EXPECT_EQ(search.sorted()[1].name, "Terminal");
    EXPECT_EQ(search.sorted()[2].name, "Terminal");
    // Which Terminal comes first is left open; only their being neighbours with different paths is
    // required.
    EXPECT_NE(search.sorted()[1].path, search.sorted()[2].path);
}

TEST(LauncherSearch, ANewListReplacesTheOldOne) {
    LauncherSearch search("en_US");
    search.setCandidates({{"/a.desktop", "Alpha"}, {"/b.desktop", "Beta"}});
    search.setCandidates({{"/b.desktop", "Beta"}, {"/c.desktop", "Gamma"}});
    // "Beta" is in both lists and must appear once, so the second call replaces rather than
    // appends. The extra parentheses keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ(names(search, search.filter("")), (std::vector<std::string>{"Beta", "Gamma"}));
    // The old list must be gone from searching too, not just from the sorted names.
    EXPECT_TRUE(search.filter("alpha").empty());
}

class LauncherCandidates : public ::testing::Test {
  protected:
    // Builds an installed entry whose path follows from its id. A running app counts as the same
    // application only if its path is spelled the same way, so "term" pairs with
    // "/usr/share/applications/term.desktop".
    static platform::DesktopEntry entry(std::string id, std::string name, bool hidden = false) {
        platform::DesktopEntry e;
        e.id = id;
        e.path = "/usr/share/applications/" + id + ".desktop";
        e.name = std::move(name);
        e.noDisplay = hidden;
        return e;
    }
    // An empty path stands for a process that has no known desktop entry.
    static platform::RunningApp running(std::int64_t pid, std::optional<std::string> path) {
        platform::RunningApp app;
        app.processId = pid;
        app.desktopFilePath = std::move(path);
        return app;
    }

    platform::FakeDesktopEntries entries;
    platform::FakeOpening opening;
    testing_support::TableUrlParser urls;
};

TEST_F(LauncherCandidates, ListedEntriesThenRunningOnesWithTheirOwnPaths) {
    entries.all = {entry("calc", "Calculator"), entry("helper", "Helper", true),
                   entry("term", "Terminal")};
    // Only this path is given a name here. The other app outside the folders has none, so it is
    // listed as "other-app", its file name without the extension.
    opening.names["/opt/tool/tool.desktop"] = "Tool";
    const std::vector<platform::RunningApp> apps = {
        running(10, "/usr/share/applications/term.desktop"),    // installed: listed once
        running(11, std::nullopt),                              // no entry: left out
        running(12, "/usr/share/applications/helper.desktop"),  // hidden, but it runs
        running(13, "/opt/tool/tool.desktop"),                  // outside the folders
        running(14, "/opt/other/other-app.desktop")};           // no name: its file name

    LauncherSearch search("en_US");
    // Sorting happens after gathering, so the order checked below is alphabetical and says nothing
    // about the order in which candidates() returns its items.
    search.setCandidates(candidates(entries, apps, opening, urls));
    std::vector<std::string> paths;
    for (const Candidate& c : search.sorted())
        paths.push_back(c.name + " " + c.path);
    // Three entries and five running apps give five rows: process 10 merges with the installed
    // Terminal, process 11 is dropped, and process 12 brings back the hidden Helper. Name and path
    // are joined in one string, so a right name with a wrong path fails as well.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "Calculator /usr/share/applications/calc.desktop",
                         "Helper /usr/share/applications/helper.desktop",
                         "other-app /opt/other/other-app.desktop",
                         "Terminal /usr/share/applications/term.desktop",
                         "Tool /opt/tool/tool.desktop",
                     }));
}

}  // namespace
}  // namespace orvane::launcher
