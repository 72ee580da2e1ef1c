// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/gio_opening.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/linux/process_runner.h"
#include "tests/platform/desktop_session.h"
#include "tests/platform/private_bus.h"
#include "tests/platform/scratch_folder.h"

namespace orvane::platform {
namespace {

using orvane::testing::ScratchFolder;
using orvane::testing::spinUntil;

// Sets an environment variable for the life of the object.
class ScopedVariable {
  public:
    // Keeps only the pointer to the name, so the name must outlive the object; string literals do.
    // The value is copied by setenv.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the text getenv points
        // to may change or go away with the next change of the environment.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() {
        // An unset variable and an empty one are different states: an empty old value is set again
        // as empty, while no old value means the variable is removed.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    // Empty when the variable was not set before.
    std::optional<std::string> old_;
};

// Reads the whole file in one go. A file that cannot be opened gives an empty string, so a
// comparison with the expected text fails instead of the read.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TildeCase {
    const char* home;
    const char* path;
    const char* expanded;
};

void PrintTo(const TildeCase& path, std::ostream* out) {
    *out << '"' << path.path << "\" with HOME " << path.home;
}

class ExpandTildeCases : public ::testing::TestWithParam<TildeCase> {};

// HOME is set before the GioOpening is made and restored only after the comparison, so the
// expansion runs wholly under the case's own value.
TEST_P(ExpandTildeCases, ExpandsOnlyTheUsersOwnHome) {
    const ScopedVariable home("HOME", GetParam().home);
    EXPECT_EQ(GioOpening().expandTilde(GetParam().path), GetParam().expanded);
}

// A HOME that ends in a slash must not double it: "/home/me/" with "~/Music" gives
// "/home/me/Music". A lone "~/" keeps its slash, and another user's "~other/x" or a tilde further
// into the path comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Paths, ExpandTildeCases,
                         ::testing::Values(TildeCase{"/home/me", "~", "/home/me"},
                                           TildeCase{"/home/me", "~/", "/home/me/"},
                                           TildeCase{"/home/me", "~/Music/a b",
                                                     "/home/me/Music/a b"},
                                           TildeCase{"/home/me/", "~/Music", "/home/me/Music"},
                                           TildeCase{"/home/me", "~other/x", "~other/x"},
                                           TildeCase{"/home/me", "/srv/~/x", "/srv/~/x"},
                                           TildeCase{"/home/me", "", ""}));

TEST(GioOpening, NamesAnEntryInTheUsersLanguageAndNoticesAChange) {
    ScratchFolder scratch;
    const auto entry = scratch.write(
        "pinned.desktop",
        "[Desktop Entry]\nType=Application\nName=Editor\nName[fr]=Éditeur\nExec=/opt/gone/edit\n");
    // Declared before the opening, so the language is in force when the object is made and for
    // every lookup below.
    const ScopedVariable language("LANGUAGE", "fr");
    GioOpening opening;
    // The program is gone, but the pin still has its name.
    EXPECT_EQ(opening.entryName(entry.string()), "Éditeur");

    // The new entry is completed under another name and then renamed over the pinned one, so the
    // path stays the same while the file behind it changes. A name remembered for the path alone
    // would still be "Éditeur". The new entry has no French name, so its plain Name is the answer
    // although the language is still French.
    const auto staged =
        scratch.write("pinned.new", "[Desktop Entry]\nType=Application\nName=Notes\n");
    std::filesystem::rename(staged, entry);
    EXPECT_EQ(opening.entryName(entry.string()), "Notes");

    // An entry without a Name, a file that is no entry, an absent file and a folder all give no
    // name, rather than an empty one or the file's name.
    EXPECT_EQ(opening.entryName(
                  scratch.write("bare.desktop", "[Desktop Entry]\nType=Application\n").string()),
              std::nullopt);
    EXPECT_EQ(opening.entryName(scratch.write("text.desktop", "just text\n").string()),
              std::nullopt);
    EXPECT_EQ(opening.entryName((scratch.path() / "absent.desktop").string()), std::nullopt);
    EXPECT_EQ(opening.entryName(scratch.path().string()), std::nullopt);
}

// The desktop's default handlers are entries of the session's data home that record how they
// were started; the fixture's session keeps them away from the user's own files.
class GioOpeningInSession : public ::testing::Test {
  protected:
    void SetUp() override {
        ORVANE_REQUIRE_DESKTOP();
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        const char* configHome = std::getenv("XDG_CONFIG_HOME");
        // Both variables are needed to build the paths below. When this stops the setup, TearDown
        // still runs, with mimeApps empty and nothing in the list of written entries.
        ASSERT_TRUE(dataHome != nullptr && configHome != nullptr);
        applications = std::filesystem::path(dataHome) / "applications";
        mimeApps = std::filesystem::path(configHome) / "mimeapps.list";
        std::filesystem::create_directories(applications);

        // Where the streams lead is read first, before any redirection of the script's own.
        recorder = scratch.write("record",
                                 "#!/bin/sh\n"
                                 "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                 "out=\"$0.$ORVANE_HANDLER\"\n"
                                 "printf '%s\\n' \"$@\" \"$streams\" > \"$out.tmp\"\n"
                                 "mv \"$out.tmp\" \"$out\"\n");
        // The entries' Exec lines start the script directly through env, so it needs its execute
        // bit.
        std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
        handler("orvane-test-browser", "x-scheme-handler/https;");
        handler("orvane-test-files", "inode/directory;");
        // The stream is a temporary that closes at the end of the statement, so the defaults are
        // completely on disk before a test asks for them.
        std::ofstream(mimeApps) << "[Default Applications]\n"
                                   "x-scheme-handler/https=orvane-test-browser.desktop\n"
                                   "inode/directory=orvane-test-files.desktop\n";
    }

    // The entries lie in the session's data home and not in the scratch folder, so they are
    // removed one by one here, or the next test would find them.
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : written) {
            std::filesystem::remove(entry, ignored);
        }
        // The path is still empty when the setup was skipped or stopped before setting it.
        if (!mimeApps.empty()) {
            std::filesystem::remove(mimeApps, ignored);
        }
    }

    // Writes an entry that runs the shared script with its id in ORVANE_HANDLER. The script adds
    // that id to its own path, so each handler records into a file of its own:
    // "record.orvane-test-files" for the file browser.
    void handler(const std::string& id, const std::string& types) {
        const auto file = applications / (id + ".desktop");
        std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=" << id
                            << "\nExec=env ORVANE_HANDLER=" << id << " " << recorder.string()
                            << " %U\nMimeType=" << types << "\n";
        written.push_back(file);
    }

    // What the handler recorded: its arguments, then where its three standard streams led.
    std::string recorded(const std::string& id) {
        // The script writes to a ".tmp" file and moves it here when done, so once this name exists
        // the record is complete.
        const auto file = std::filesystem::path(recorder.string() + "." + id);
        // The result is not looked at: if the handler never ran, the missing file reads as empty
        // text and the caller's comparison fails.
        spinUntil([&] { return std::filesystem::exists(file); }, 10000);
        return contents(file);
    }

    // Builds the same path as handler(), which is the form in which defaultHandler() must answer.
    std::string entry(const std::string& id) const {
        return (applications / (id + ".desktop")).string();
    }

    ScratchFolder scratch;
    std::filesystem::path applications;
    std::filesystem::path mimeApps;
    std::filesystem::path recorder;
    std::vector<std::filesystem::path> written;
    GioOpening opening;
};

// One line for each standard stream, as readlink prints them at the end of a record.
constexpr char nullStreams[] = "/dev/null\n/dev/null\n/dev/null\n";

TEST_F(GioOpeningInSession, FindsTheDefaultHandlersAsEntryPaths) {
    // GIO notices new entries and defaults through file monitors on the main loop.
    EXPECT_TRUE(spinUntil([&] {
        // Polled, because the first answers may date from before the entries of this test were
        // written.
        return opening.defaultHandler("x-scheme-handler/https") == entry("orvane-test-browser");
    }));
    EXPECT_EQ(opening.defaultHandler("inode/directory"), entry("orvane-test-files"));
    EXPECT_EQ(opening.defaultHandler("application/x-orvane-nothing"), std::nullopt);
}

TEST_F(GioOpeningInSession, OpensAWebAddressWithTheBrowserAndNothingOfOurs) {
    // Opening must wait until the new default is known, or the address could go to no handler or
    // to another one.
    ASSERT_TRUE(spinUntil([&] {
        return opening.defaultHandler("x-scheme-handler/https") == entry("orvane-test-browser");
    }));
    // The ampersand, the dollar sign and the semicolon would each mean something to a shell. The
    // address must arrive unchanged and as a single argument.
    opening.openUrl("https://example.com/a?b=1&c=$HOME;x");
    EXPECT_EQ(recorded("orvane-test-browser"),
              std::string("https://example.com/a?b=1&c=$HOME;x\n") + nullStreams);
}

TEST_F(GioOpeningInSession, OpensAFolderWithTheFileBrowser) {
    ASSERT_TRUE(spinUntil(
        [&] { return opening.defaultHandler("inode/directory") == entry("orvane-test-files"); }));
    // The space in the name shows that the path reaches the handler as one argument: split, it
    // would be recorded on two lines.
    const auto folder = scratch.path() / "My Folder";
    std::filesystem::create_directories(folder);
    opening.openPath(folder.string());
    // GIO hands a local file to %U as its path.
    EXPECT_EQ(recorded("orvane-test-files"), folder.string() + "\n" + nullStreams);
}

TEST_F(GioOpeningInSession, LaunchesADesktopEntryFileAsAnApplication) {
    // The entry is itself what gets started, not a document for some handler, so the record holds
    // the three streams and no argument line before them.
    opening.openPath(entry("orvane-test-browser"));
    EXPECT_EQ(recorded("orvane-test-browser"), nullStreams) << "started with no arguments";
}

TEST_F(GioOpeningInSession, LaunchedXtermMapsAWindowOfItsOwnProcess) {
    const auto pid = opening.launchEntry("/usr/share/applications/debian-xterm.desktop");
    ASSERT_TRUE(pid.has_value()) << "xterm did not start";
    ProcessRunner runner;
    std::string windows;
    // The search is run again on each round, and its output stays empty until a window of the
    // process is found.
    spinUntil(
        [&] {
            windows =
                runner.run("/usr/bin/xdotool", {"search", "--pid", std::to_string(*pid)}).output;
            return !windows.empty();
        },
        10000);
    // The search prints one window to a line and the first is enough. With no line break at all,
    // substr takes the whole text, even an empty one.
    const std::string window = windows.substr(0, windows.find('\n'));
    const ProcessOutcome property = runner.run("/usr/bin/xprop", {"-id", window, "_NET_WM_PID"});
    // The link is read before the process is ended, as its /proc folder goes away with it. The
    // error code keeps a failed read from throwing past the kill.
    std::error_code error;
    const auto input =
        std::filesystem::read_symlink("/proc/" + std::to_string(*pid) + "/fd/0", error);
    ::kill(static_cast<pid_t>(*pid), SIGTERM);

    // The checks come after the kill, so a failure here does not leave the xterm running in the
    // session.
    ASSERT_FALSE(windows.empty()) << "no window of process " << *pid;
    EXPECT_EQ(property.output, "_NET_WM_PID(CARDINAL) = " + std::to_string(*pid) + "\n");
    EXPECT_EQ(input, "/dev/null");
}

}  // namespace
}  // namespace orvane::platform
