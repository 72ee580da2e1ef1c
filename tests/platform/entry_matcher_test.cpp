// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/entry_matcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/fake_desktop_entries.h"

namespace orvane::platform {
namespace {

// Checks how EntryMatcher finds the desktop entry of a window, first by the window's identity and
// then by the names of the programs behind it. ListedEntries is a fixed catalogue that offers its
// data through entries() alone; its lookups find nothing, so the matcher has to build its own from
// index(). The table of cases runs against one shared catalogue, and the remaining tests cover the
// returned fields, indexing again and the program names of a process.
class ListedEntries final : public DesktopEntries {
  public:
    explicit ListedEntries(std::vector<DesktopEntry> entries) : entries_(std::move(entries)) {}
    void refresh() override {}
    std::uint64_t generation() const override { return 1; }
    const std::vector<DesktopEntry>& entries() const override { return entries_; }
    std::vector<const DesktopEntry*> listed() const override { return {}; }
    const DesktopEntry* byId(std::string_view) const override { return nullptr; }
    const DesktopEntry* byPath(std::string_view) const override { return nullptr; }

  private:
    std::vector<DesktopEntry> entries_;
};

// The cases depend on this mix: two entries that start python3, an htop entry that is hidden, and
// two entries with the class Shared, whose order decides which one wins.
const ListedEntries catalogue({
    sampleEntry("org.gnome.Nautilus", "", "nautilus"),
    sampleEntry("debian-xterm", "XTerm", "xterm"),
    sampleEntry("firefox-esr", "Firefox-esr", "firefox-esr"),
    sampleEntry("gimp", "", "gimp-2.10"),
    sampleEntry("google-chrome"),
    sampleEntry("python3.11", "", "python3.11", true),
    sampleEntry("idle", "", "python3"),
    sampleEntry("thonny", "", "python3"),
    sampleEntry("htop", "", "htop", true),
    sampleEntry("shadowing", "Shared"),
    sampleEntry("shadowed", "Shared"),
});

struct Case {
    const char* what;
    WindowIdentity identity;
    std::vector<std::string> programs;
    // Empty when no entry may match.
    std::optional<std::string> expected;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class EntryMatching : public ::testing::TestWithParam<Case> {};

TEST_P(EntryMatching, FindsTheEntryOfAWindow) {
    EntryMatcher matcher;
    matcher.index(catalogue);
    const Case& c = GetParam();
    auto found = matcher.byIdentity(c.identity);
    // Programs are asked only when the identity finds nothing. The identity x and X matches no
    // entry, so "gimp-2.10" gets its turn and leads to gimp.
    if (!found)
        found = matcher.byProgram(c.programs);
    EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected) << c.what;
}

// An identity lists the application ID, the instance and the class. For "Google Chrome" the
// instance "chrome" fits no entry, while the class in lower case with a dash for the space gives
// "google-chrome". The tests are named by index because GoogleTest allows no spaces in names, and
// the descriptions have them.
INSTANTIATE_TEST_SUITE_P(
    Rules, EntryMatching,
    ::testing::Values(
        Case{"the GTK application ID comes first",
             {"org.gnome.Nautilus", "xterm", "XTerm"},
             {},
             "org.gnome.Nautilus"},
        Case{"StartupWMClass against the class", {"", "xterm", "XTerm"}, {}, "debian-xterm"},
        Case{
            "StartupWMClass against the instance", {"", "Firefox-esr", "Other"}, {}, "firefox-esr"},
        Case{"a desktop ID equal to the instance", {"", "gimp", "Gimp-2.10"}, {}, "gimp"},
        Case{"a desktop ID equal to the lower-cased class, spaces as dashes",
             {"", "chrome", "Google Chrome"},
             {},
             "google-chrome"},
        Case{"the executable when WM_CLASS says nothing useful",
             {"", "x", "X"},
             {"gimp-2.10"},
             "gimp"},
        Case{"a later program name when the executable is unknown",
             {},
             {"bwrap", "xterm"},
             "debian-xterm"},
        Case{"an interpreter several entries start matches none", {}, {"python3"}, std::nullopt},
        Case{"a program only a hidden entry starts matches none", {}, {"htop"}, std::nullopt},
        Case{"StartupWMClass of two entries: the earlier folder's wins",
             {"", "", "Shared"},
             {},
             "shadowing"},
        Case{"nothing known", {"", "mystery", "Mystery"}, {"mystery"}, std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(EntryMatcher, GivesTheEntrysNamePathAndIcon) {
    EntryMatcher matcher;
    matcher.index(catalogue);
    const auto found = matcher.byIdentity({"", "xterm", "XTerm"});
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (MatchedEntry{"debian-xterm", "/usr/share/applications/debian-xterm.desktop",
                                    "Name of debian-xterm", "debian-xterm-icon"}));
}

TEST(EntryMatcher, ForgetsEntriesThatLeftTheCatalogue) {
    EntryMatcher matcher;
    matcher.index(catalogue);
    // Indexing replaces what was known instead of adding to it, so an empty catalogue leaves
    // nothing to match by either route.
    matcher.index(ListedEntries({}));
    EXPECT_FALSE(matcher.byIdentity({"", "xterm", "XTerm"}));
    EXPECT_FALSE(matcher.byProgram({"xterm"}));
}

TEST(ProcessPrograms, NamesThisProcesssExecutableFirst) {
    const auto programs = processPrograms(getpid());
    ASSERT_FALSE(programs.empty());
    // This is the file name of the test program, without its folder; renaming the program means
    // changing it here.
    EXPECT_EQ(programs.front(), "platform_tests");
    // A process ID of 0 names no process to look up and gives an empty list.
    EXPECT_TRUE(processPrograms(0).empty());
}

}  // namespace
}  // namespace orvane::platform
