// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/xdg_autostart.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QProcess>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/linux/linux_desktop.h"
#include "platform/linux/self_path.h"
#include "platform/posix/posix_files.h"
#include "tests/posix/temp_folder.h"

namespace orvane::platform {
namespace {

using orvane::testing::TempFolder;

// Exercises the autostart entry on real files in a temporary folder, so that no test touches the
// user's own configuration. The tests switch the entry through XdgAutostart, then read the written
// text back, hand it to GIO to start a small script, or pass it to the desktop file validator.
// Others write an entry by hand first and check how it is judged. The last tests cover the places
// taken from environment variables, which are changed for one scope and then put back.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    // A file that is missing or can't be opened yields an empty string, so a search in it finds
    // nothing.
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier contents. The stream is a temporary, so the file is flushed and closed by
// the end of the statement and can be read or run at once.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Starts the entry the way a session's launcher does, through GIO, which applies the Exec and
// TryExec rules; true when it ran.
bool launch(const std::filesystem::path& entry) {
    QProcess gio;
    gio.start("/usr/bin/gio", {"launch", QString::fromStdString(entry.string())});
    // This waits for the gio tool, not for the program it starts, which may still be on its way
    // when true is returned. ranAs therefore waits on its own.
    return gio.waitForFinished(10'000) && gio.exitStatus() == QProcess::NormalExit &&
           gio.exitCode() == 0;
}

// A stand-in program that notes the path it was started by next to itself.
void writeProgram(const std::filesystem::path& program) {
    // The script writes $0 without a trailing newline, so the note can be compared with the path
    // as it is.
    write(program, "#!/bin/sh\nprintf %s \"$0\" > \"$0.ran\"\n");
    ::chmod(program.c_str(), 0755);
}

bool ranAs(const std::filesystem::path& program) {
    const std::filesystem::path note = program.string() + ".ran";
    // Up to 1000 tries with 10 ms between them, so about 10 seconds. If the note never appears,
    // its contents read as empty and don't match the program's path.
    for (int i = 0; i < 1000 && !std::filesystem::exists(note); ++i)
        ::usleep(10'000);
    return contents(note) == program.string();
}

class XdgAutostartTest : public ::testing::Test {
  protected:
    // Every object made here works on the same folders, so a later one sees the entry an earlier
    // one wrote. Only the program path varies.
    XdgAutostart autostart(std::string program = "/usr/bin/orvane") {
        return XdgAutostart(files, {configHome, {systemDir, scratch.path() / "other"}, program});
    }

    // Declared first because the members below build their paths from it. Being destroyed last, it
    // also outlives them.
    TempFolder scratch;
    PosixFiles files{"", scratch.path().string()};
    std::filesystem::path configHome = scratch.path() / "config";
    std::filesystem::path systemDir = scratch.path() / "xdg";
    std::filesystem::path entry = configHome / "autostart/app.orvane.Orvane.desktop";
    std::filesystem::path systemEntry = systemDir / "autostart/app.orvane.Orvane.desktop";
};

TEST_F(XdgAutostartTest, SwitchesTheUsersEntry) {
    XdgAutostart login = autostart();
    EXPECT_FALSE(login.enabled());
    EXPECT_EQ(login.userEntry(), entry);

    login.setEnabled(true);
    EXPECT_TRUE(login.enabled());
    // The newlines on both sides make this match a whole line; without the leading one, the text
    // would also be found inside the TryExec line.
    EXPECT_NE(contents(entry).find("\nExec=/usr/bin/orvane\n"), std::string::npos);
    EXPECT_NE(contents(entry).find("\nTryExec=/usr/bin/orvane\n"), std::string::npos);
    EXPECT_NE(contents(entry).find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos);
    // Switching on twice must leave it on.
    login.setEnabled(true);
    EXPECT_TRUE(login.enabled());

    login.setEnabled(false);
    EXPECT_FALSE(login.enabled());
    // No system entry exists in this test, so switching off removes the user's file instead of
    // leaving one that hides something.
    EXPECT_FALSE(std::filesystem::exists(entry));
    login.setEnabled(false);
    EXPECT_FALSE(login.enabled());
}

// Program folders that need every part of the quoting and escaping rules. (A % is written %%,
// as the rules ask, but GIO looks for the program before it expands %%, so a session cannot
// start a program whose path holds a %.)
class ExecQuoting : public XdgAutostartTest, public ::testing::WithParamInterface<std::string> {};

// Goes the whole way round: the path is escaped into the entry, GIO undoes the escaping and starts
// the script, and the script notes the path it was given. A wrong escape on the way shows up as a
// failed launch or a different path.
TEST_P(ExecQuoting, TheSessionRunsExactlyThisProgram) {
    if (!std::filesystem::exists("/usr/bin/gio"))
        GTEST_SKIP() << "GLib's gio tool is missing";
    const std::filesystem::path program = scratch.path() / GetParam() / "orvane";
    writeProgram(program);
    XdgAutostart login = autostart(program.string());
    login.setEnabled(true);
    EXPECT_TRUE(login.enabled());
    ASSERT_TRUE(launch(entry)) << contents(entry);
    EXPECT_TRUE(ranAs(program)) << contents(entry);
}

// No name generator is given, as most of these strings hold characters a test name can't contain,
// so gtest numbers the cases.
INSTANTIATE_TEST_SUITE_P(Folders, ExecQuoting,
                         ::testing::Values("plain", "My Apps", "\"quoted\"", "$HOME and `id`",
                                           "back\\slash", "a'b;c|d&e<f>g(h)*?#~", "tab\there",
                                           "line\nbreak", " leading space", "grüße 🪙"));

TEST_F(XdgAutostartTest, TheEntryIsValid) {
    if (!std::filesystem::exists("/usr/bin/desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-utils is missing";
    // Both programs are written to the same entry, one over the other. After the loop the file
    // holds the second, which the last check relies on.
    for (const std::string program : {"/usr/bin/orvane", "/opt/My \"Apps\"/100%/orvane"}) {
        autostart(program).setEnabled(true);
        QProcess validate;
        validate.start("/usr/bin/desktop-file-validate", {QString::fromStdString(entry.string())});
        ASSERT_TRUE(validate.waitForFinished(10'000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        // The validator can print a warning and still exit with 0, so any output counts as a
        // failure. The message of the check above is evaluated only if that check fails; otherwise
        // the output is still unread here.
        EXPECT_TRUE(validate.readAllStandardOutput().isEmpty()) << contents(entry);
    }
    // Two layers of escaping: a quote inside the quoted argument becomes \", and the backslash is
    // then doubled as in any string value, giving \\" in the file. The % is doubled as well,
    // because a single one would begin a field code.
    EXPECT_NE(contents(entry).find("\nExec=\"/opt/My \\\\\"Apps\\\\\"/100%%/orvane\"\n"),
              std::string::npos)
        << contents(entry);
}

struct EntryCase {
    std::string name;
    std::string text;
    bool enabled;
};

// gtest finds this overload by the argument's type and prints the name where it would otherwise
// dump the whole case.
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

class UsersEntry : public XdgAutostartTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(UsersEntry, CountsAsASessionWouldStartIt) {
    // The system folder holds no entry here, so the user's file alone decides the answer.
    write(entry, GetParam().text);
    EXPECT_EQ(autostart().enabled(), GetParam().enabled);
}

// An entry without either switch key counts as on. A file that exists but can't be read as an
// entry counts as off.
INSTANTIATE_TEST_SUITE_P(
    Entries, UsersEntry,
    ::testing::Values(
        EntryCase{"plain", "[Desktop Entry]\nType=Application\nExec=orvane\n", true},
        EntryCase{"hidden", "[Desktop Entry]\nType=Application\nExec=orvane\nHidden=true\n", false},
        EntryCase{"switchedOff", "[Desktop Entry]\nExec=orvane\nX-GNOME-Autostart-enabled=false\n",
                  false},
        EntryCase{"switchedOn", "[Desktop Entry]\nExec=orvane\nX-GNOME-Autostart-enabled=true\n",
                  true},
        EntryCase{"notAnEntry", "this is not a key file\n", false}, EntryCase{"empty", "", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(XdgAutostartTest, ASystemEntryIsOverriddenNotRemoved) {
    const std::string system = "[Desktop Entry]\nType=Application\nExec=orvane\n";
    write(systemEntry, system);
    XdgAutostart login = autostart();
    EXPECT_TRUE(login.enabled());

    // Removing the user's file would not be enough, since the system's entry would then apply
    // again. A user's entry of the same name with Hidden=true overrides it.
    login.setEnabled(false);
    EXPECT_FALSE(login.enabled());
    EXPECT_NE(contents(entry).find("\nHidden=true\n"), std::string::npos);
    EXPECT_EQ(contents(systemEntry), system);

    login.setEnabled(true);
    EXPECT_TRUE(login.enabled());
    EXPECT_EQ(contents(entry).find("Hidden"), std::string::npos);
}

TEST_F(XdgAutostartTest, AFailedWriteLeavesItOff) {
    // A plain file in the folder's place makes the write fail whatever permissions the test runs
    // with.
    write(configHome / "autostart", "a file where the folder should be");
    XdgAutostart login = autostart();
    login.setEnabled(true);
    EXPECT_FALSE(login.enabled());

    XdgAutostart unknownProgram = autostart("");
    // With the obstacle gone, the empty program path is the only thing left that can keep the
    // entry from being written.
    std::filesystem::remove(configHome / "autostart");
    unknownProgram.setEnabled(true);
    EXPECT_FALSE(unknownProgram.enabled());
    EXPECT_FALSE(std::filesystem::exists(entry));
}

// Sets environment variables for one test and puts them back.
class Environment {
  public:
    // A null value removes the variable, which is different from setting it to an empty string.
    void set(const char* name, const char* value) {
        const char* old = ::getenv(name);
        // The old value is copied before the change below, because the pointer from getenv may not
        // survive it.
        saved_.push_back({name, old == nullptr ? std::nullopt : std::optional<std::string>(old)});
        if (value == nullptr)
            ::unsetenv(name);
        else
            ::setenv(name, value, 1);
    }
    ~Environment() {
        // Goes backwards so that a variable set twice ends at its first value. For A changed to B
        // and then C, the saved values are A and B; restoring B and then A ends at A, while the
        // forward order would end at B.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(XdgAutostartPlaces, FollowTheBaseDirectoryRules) {
    {
        // The block ends this object's life, so the variables are restored before the second block
        // sets its own.
        Environment environment;
        environment.set("HOME", "/home/ann");
        environment.set("XDG_CONFIG_HOME", "/elsewhere/config");
        // The relative entry and the empty one between the two colons are dropped; the others keep
        // their order.
        environment.set("XDG_CONFIG_DIRS", "relative/xdg:/etc/xdg/custom::/usr/etc/xdg");
        const auto places = XdgAutostart::placesFromEnvironment();
        EXPECT_EQ(places.configHome, "/elsewhere/config");
        EXPECT_EQ(places.configDirs,
                  (std::vector<std::filesystem::path>{"/etc/xdg/custom", "/usr/etc/xdg"}));
        EXPECT_EQ(places.program, runningExecutable());
        EXPECT_FALSE(places.program.empty());
    }
    {
        Environment environment;
        environment.set("HOME", "/home/ann");
        // A relative path counts as if the variable weren't set, so the folder falls back to
        // .config under HOME.
        environment.set("XDG_CONFIG_HOME", "relative");
        environment.set("XDG_CONFIG_DIRS", nullptr);
        const auto places = XdgAutostart::placesFromEnvironment();
        EXPECT_EQ(places.configHome, "/home/ann/.config");
        EXPECT_EQ(places.configDirs, std::vector<std::filesystem::path>{"/etc/xdg"});
    }
}

TEST(UserCacheHome, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* what;
        const char* home;
        const char* cacheHome;
        // Empty when neither variable gives an absolute path to build on.
        std::filesystem::path expected;
    };
    for (const Case& expected : {
             Case{"the variable", "/home/ann", "/elsewhere/cache", "/elsewhere/cache"},
             Case{"a relative one is ignored", "/home/ann", "relative", "/home/ann/.cache"},
             Case{"unset", "/home/ann", nullptr, "/home/ann/.cache"},
             Case{"empty", "/home/ann", "", "/home/ann/.cache"},
             Case{"no home", nullptr, nullptr, ""},
             Case{"a relative home", "ann", nullptr, ""},
         }) {
        SCOPED_TRACE(expected.what);
        // Made anew for each case, so one case's variables never carry over into the next.
        Environment environment;
        environment.set("HOME", expected.home);
        environment.set("XDG_CACHE_HOME", expected.cacheHome);
        EXPECT_EQ(userCacheHome(), expected.expected);
    }
}

}  // namespace
}  // namespace orvane::platform
