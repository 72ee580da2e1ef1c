// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/linux/gio_desktop_entries.h"
#include "tests/posix/temp_folder.h"

namespace orvane::platform {
namespace {

using orvane::testing::TempFolder;

}  // namespace

// Checks how GioDesktopEntries turns folders of .desktop files into a catalogue: which files
// count, which of two with the same ID wins, what is read from them and when the generation moves.
// The tests write real files with put(), call refresh() and then query, since a change on disk
// shows only after a refresh. One test takes over a catalogue that readAhead() filled. This
// printer stands outside the unnamed namespace because GoogleTest finds it by argument-dependent
// lookup in the namespace of DesktopEntry.
void PrintTo(const DesktopEntry& entry, std::ostream* out) {
    *out << "{" << entry.id << ", " << entry.path << ", " << entry.name << ", " << entry.icon
         << ", " << entry.startupWmClass << ", " << entry.executable << ", " << entry.tryExec
         << ", " << entry.noDisplay << "}";
}

namespace {

// Returns a minimal entry that is accepted as it stands: /bin/true exists, so the entry is not
// dropped for a missing program. The extra text lands in the same group and has to be whole lines,
// each with its newline.
std::string application(const std::string& name, const std::string& extra = {}) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\n" + extra;
}

// Keeps the order of the entries, so comparing the result checks their order as well as their
// presence.
std::vector<std::string> ids(const std::vector<DesktopEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        result.push_back(entry.id);
    }
    return result;
}

// The same for listed(), which hands out pointers to entries.
std::vector<std::string> ids(const std::vector<const DesktopEntry*>& entries) {
    std::vector<std::string> result;
    for (const auto* entry : entries) {
        result.push_back(entry->id);
    }
    return result;
}

class DesktopEntriesTest : public ::testing::Test {
  protected:
    // Only names the folder; nothing is created until a test puts a file there, which the
    // generation test relies on for its first refresh.
    std::filesystem::path first() const { return scratch.path() / "first"; }
    std::filesystem::path second() const { return scratch.path() / "second"; }
    std::filesystem::path put(const std::filesystem::path& folder, const std::string& name,
                              const std::string& content) const {
        // The scratch folder takes paths relative to itself, so "first" inside it plus
        // "editor.desktop" becomes "first/editor.desktop".
        return scratch.write(std::filesystem::relative(folder, scratch.path()) / name, content);
    }

    // Must be declared before the catalogue, whose initializer calls first() and second() and so
    // reads the scratch path.
    TempFolder scratch;
    GioDesktopEntries catalogue{{first(), second()}};
};

TEST_F(DesktopEntriesTest, EarlierFoldersShadowLaterOnesWithTheSameId) {
    const auto mine = put(first(), "editor.desktop", application("My Editor"));
    put(second(), "editor.desktop", application("System Editor"));
    put(second(), "browser.desktop", application("Browser"));
    // A Hidden entry deletes the system's entry of that ID and is not an entry itself.
    put(first(), "player.desktop", application("Player", "Hidden=true\n"));
    put(second(), "player.desktop", application("Player"));
    catalogue.refresh();

    EXPECT_EQ(ids(catalogue.entries()), (std::vector<std::string>{"editor", "browser"}));
    ASSERT_NE(catalogue.byId("editor"), nullptr);
    EXPECT_EQ(catalogue.byId("editor")->path, mine.string());
    EXPECT_EQ(catalogue.byId("editor")->name, "My Editor");
    // A shadowed file cannot be reached by its path either, not just by its ID.
    EXPECT_EQ(catalogue.byPath((second() / "editor.desktop").string()), nullptr);
    EXPECT_EQ(catalogue.byId("player"), nullptr);
}

TEST_F(DesktopEntriesTest, KeepsNoDisplayEntriesForMatchingButDoesNotListThem) {
    put(first(), "helper.desktop", application("Helper", "NoDisplay=true\n"));
    put(first(), "shown.desktop", application("Shown"));
    catalogue.refresh();

    EXPECT_EQ(ids(catalogue.entries()), (std::vector<std::string>{"helper", "shown"}));
    ASSERT_NE(catalogue.byId("helper"), nullptr);
    EXPECT_TRUE(catalogue.byId("helper")->noDisplay);
    // The hidden entry stays in entries() and byId(); listed() alone leaves it out.
    EXPECT_EQ(ids(catalogue.listed()), std::vector<std::string>{"shown"});
}

TEST_F(DesktopEntriesTest, TakesOnlyApplicationFilesNamedDotDesktopOneLevelDeep) {
    put(first(), "good.desktop", application("Good"));
    // From here to "gone", each file breaks one rule: the suffix in capitals, a further suffix, no
    // name before the suffix, a subfolder, another type, no key file syntax, a missing TryExec
    // program, a missing Exec program.
    put(first(), "Shout.DESKTOP", application("Shout"));
    put(first(), "backup.desktop.bak", application("Backup"));
    put(first(), ".desktop", application("Nameless"));
    put(first(), "nested/deep.desktop", application("Deep"));
    put(first(), "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://x.org\n");
    put(first(), "broken.desktop", "not a key file\n");
    put(first(), "absent.desktop", application("Absent", "TryExec=orvane-no-such-program\n"));
    put(first(), "gone.desktop",
        "[Desktop Entry]\nType=Application\nName=Gone\nExec=/opt/orvane-gone/run\n");
    // This copy is valid, yet it must not appear: the unusable file in the first folder already
    // claims the ID "absent".
    put(second(), "absent.desktop", application("Installed elsewhere"));
    catalogue.refresh();

    EXPECT_EQ(ids(catalogue.entries()), std::vector<std::string>{"good"});
}

TEST_F(DesktopEntriesTest, ReadsTheFieldsThatMatchWindowsToEntries) {
    const auto path =
        put(first(), "org.example.Term.desktop",
            "[Desktop Entry]\nType=Application\nName=Terminal\nIcon=utilities-terminal\n"
            "StartupWMClass=ExampleTerm\nTryExec=sh\nExec=\"/bin/sh\" -c 'exec xterm' %U\n");
    // Has no Name, so the ID has to serve as one, and its command starts another program through
    // env.
    put(first(), "unnamed.desktop", "[Desktop Entry]\nType=Application\nExec=env A=1 tool\n");
    catalogue.refresh();

    const DesktopEntry* terminal = catalogue.byPath(path.string());
    ASSERT_NE(terminal, nullptr);
    // The executable is the first word of Exec without quotes and folder: "/bin/sh" becomes sh.
    // The arguments after it, xterm included, play no part.
    EXPECT_EQ(*terminal, (DesktopEntry{"org.example.Term", path.string(), "Terminal",
                                       "utilities-terminal", "ExampleTerm", "sh", "sh", false}));
    const DesktopEntry* unnamed = catalogue.byId("unnamed");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->name, "unnamed");
    // The first word counts even when it only launches something else, so this is env and not
    // tool.
    EXPECT_EQ(unnamed->executable, "env");
}

TEST_F(DesktopEntriesTest, GivesTheNameOfTheUsersLanguage) {
    put(first(), "viewer.desktop", application("Viewer", "Name[de]=Betrachter\n"));
    const char* before = std::getenv("LANGUAGE");
    // Copied because setenv() may invalidate the pointer that getenv() returned.
    const std::string saved = before == nullptr ? "" : before;
    ::setenv("LANGUAGE", "de", 1);
    // The translated name is picked during the refresh, so the variable matters only here.
    catalogue.refresh();
    // Restored before the assertions, since a failed ASSERT leaves the test at once and later
    // tests would inherit the German setting. A variable that was unset is unset again, not left
    // empty.
    if (before == nullptr) {
        ::unsetenv("LANGUAGE");
    } else {
        ::setenv("LANGUAGE", saved.c_str(), 1);
    }
    ASSERT_NE(catalogue.byId("viewer"), nullptr);
    EXPECT_EQ(catalogue.byId("viewer")->name, "Betrachter");
}

TEST_F(DesktopEntriesTest, GenerationGrowsOnlyWhenTheEntriesChange) {
    EXPECT_EQ(catalogue.generation(), 0u);
    catalogue.refresh();
    EXPECT_EQ(catalogue.generation(), 0u) << "no folder exists yet";

    put(second(), "one.desktop", application("One"));
    catalogue.refresh();
    const auto afterAdding = catalogue.generation();
    EXPECT_GT(afterAdding, 0u);
    catalogue.refresh();
    // Touches the folder without adding an entry: the generation follows the entries, not the
    // folder's contents.
    put(second(), "notes.txt", "not an entry");
    catalogue.refresh();
    EXPECT_EQ(catalogue.generation(), afterAdding);

    // Replaced the way packages and editors do it: a new file renamed over the old one.
    const auto staged = put(second(), "one.desktop.new", application("One, renamed"));
    // The ID and path stay the same, so only the changed file behind them can tell the refresh to
    // read it again.
    std::filesystem::rename(staged, second() / "one.desktop");
    catalogue.refresh();
    EXPECT_GT(catalogue.generation(), afterAdding);
    ASSERT_NE(catalogue.byId("one"), nullptr);
    EXPECT_EQ(catalogue.byId("one")->name, "One, renamed");

    const auto afterReplacing = catalogue.generation();
    std::filesystem::remove_all(second());
    catalogue.refresh();
    // Losing a whole folder counts as a change like any other.
    EXPECT_GT(catalogue.generation(), afterReplacing);
    EXPECT_TRUE(catalogue.entries().empty());
    EXPECT_EQ(catalogue.byId("one"), nullptr);
}

// The program's start reads the entries on a thread of their own and takes the result over; it
// must serve lookups and later refreshes as one read in place does.
TEST_F(DesktopEntriesTest, EntriesReadAheadAreTakenOverWithTheirLookupsAndStamps) {
    const auto mine = put(first(), "editor.desktop", application("My Editor"));
    put(second(), "editor.desktop", application("System Editor"));
    put(second(), "browser.desktop", application("Browser"));

    // get() waits for the reading thread to finish and then hands over its result.
    GioDesktopEntries taken = readAhead({first(), second()}).get();
    EXPECT_EQ(ids(taken.entries()), (std::vector<std::string>{"editor", "browser"}));
    ASSERT_NE(taken.byId("editor"), nullptr);
    EXPECT_EQ(taken.byId("editor")->name, "My Editor");
    ASSERT_NE(taken.byPath(mine.string()), nullptr);
    EXPECT_EQ(taken.byPath(mine.string())->id, "editor");
    const auto generation = taken.generation();
    EXPECT_GT(generation, 0u);
    taken.refresh();
    // Nothing changed on disk, so this refresh must recognize the files as already read.
    EXPECT_EQ(taken.generation(), generation);

    put(first(), "player.desktop", application("Player"));
    // Removing the user's file uncovers the system's entry of the same ID, which had been shadowed
    // until now.
    std::filesystem::remove(mine);
    taken.refresh();
    // The editor has moved from the front to the end because it now comes from the second folder.
    EXPECT_EQ(ids(taken.entries()), (std::vector<std::string>{"player", "browser", "editor"}));
    ASSERT_NE(taken.byId("editor"), nullptr);
    EXPECT_EQ(taken.byId("editor")->name, "System Editor");
}

// The order matters because an earlier folder shadows the later ones: the user's own entries win
// over the system's.
TEST(ApplicationFolders, AreTheUsersFolderThenTheSystemsThenFlatpaks) {
    EXPECT_EQ(applicationFolders("/home/me/.local/share"),
              (std::vector<std::filesystem::path>{
                  "/home/me/.local/share/applications", "/usr/local/share/applications",
                  "/usr/share/applications", "/var/lib/flatpak/exports/share/applications"}));
}

}  // namespace
}  // namespace orvane::platform
