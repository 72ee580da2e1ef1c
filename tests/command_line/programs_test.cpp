// SPDX-License-Identifier: GPL-3.0-or-later
// The three programs' command lines, run as a terminal runs them: no display, a home of their
// own. Nothing here may start Qt, so none of these needs the test desktop.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/posix/temp_folder.h"

namespace orvane {
namespace {

// Runs the built programs as child processes without a usable X display and checks exit status,
// output and files. Table rows made by answers(), misused() and withoutDisplay() feed ProgramTest,
// which starts each program through run() in a temporary home. ProgramWaylandTest adds an absent
// or mute compositor socket and sets up its own environment. The last test restores a backup over
// a damaged save and looks at the folder afterwards.
enum class Display { unset, silent };

// One row of the table: what to start and what must come back. Standard error is compared in full,
// standard output only by its beginning.
struct ProgramCase {
    const char* name;
    const char* program;
    std::vector<const char*> arguments;
    Display display;
    int status;
    std::string out;  // the start of standard output; empty: nothing at all
    std::string err;  // all of standard error
};

// GoogleTest finds this by its name and prints the row's name in messages instead of the raw bytes
// of the struct.
void PrintTo(const ProgramCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string noDisplay =
    ": needs an X11 display, and DISPLAY is not set (in Orvane's source tree, `make run` starts a "
    "private one)\n";
// No server listens there: the test desktop takes a free number from Xvfb, well below it.
const std::string silentDisplayName = ":9973";
// Built from silentDisplayName, which must stay defined above it: globals in one file are
// initialised from top to bottom.
const std::string silentDisplay =
    ": needs an X11 display, and none answers at DISPLAY=" + silentDisplayName +
    " (in Orvane's source tree, `make run` starts a private one)\n";
// Ends before the year and holder, which the prefix comparison leaves open.
const std::string version = " (Orvane) " ORVANE_VERSION "\nCopyright (C) ";

// The rows of the table: an answer on standard output, a named mistake, no display.
ProgramCase answers(const char* name, const char* program, std::vector<const char*> arguments,
                    std::string out) {
    return {name, program, std::move(arguments), Display::unset, 0, std::move(out), ""};
}

ProgramCase misused(const char* name, const char* program, std::vector<const char*> arguments,
                    const std::string& mistake) {
    // Status 2 marks a command line mistake, while withoutDisplay() expects 1.
    ProgramCase c{name, program, std::move(arguments), Display::unset, 2, "", ""};
    // For pivlo and "unknown option '-x'" this gives "pivlo: unknown option '-x'" and, on the next
    // line, "Try 'pivlo --help' for more information."
    c.err = std::string(program) + ": " + mistake + "\nTry '" + program +
            " --help' for more information.\n";
    return c;
}

ProgramCase withoutDisplay(const char* name, const char* program, Display display) {
    // The error text starts as the program's name; both display messages begin with the colon that
    // follows it.
    ProgramCase c{name, program, {}, display, 1, "", program};
    c.err += display == Display::unset ? noDisplay : silentDisplay;
    return c;
}

// Runs the case's program with a home of its own in `home`, to its end.
void run(QProcess& process, const testing::TempFolder& home, const ProgramCase& c) {
    const QString homePath = QString::fromStdString(home.path().string());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", homePath);
    // Set besides HOME because values inherited from the caller would otherwise still lead to the
    // real data and settings.
    environment.insert("XDG_DATA_HOME", homePath + "/data");
    environment.insert("XDG_CONFIG_HOME", homePath + "/config");
    // With a compositor named here, orvane would print its reason for taking XWayland and spoil
    // the exact comparison of standard error. ProgramWaylandTest covers that case.
    environment.remove("WAYLAND_DISPLAY");
    if (c.display == Display::unset)
        environment.remove("DISPLAY");
    else
        environment.insert("DISPLAY", QString::fromStdString(silentDisplayName));

    QStringList arguments;
    for (const char* argument : c.arguments)
        arguments << QString::fromUtf8(argument);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVANE_BINARY_DIR "/") + c.program, arguments);
    // A failed assertion leaves only run(); the calling test goes on to its own checks.
    ASSERT_TRUE(process.waitForStarted());
    // A program that reads standard input meets its end at once instead of waiting for the
    // terminal.
    process.closeWriteChannel();
    // The limit, 30 seconds, turns a hanging program into a failure rather than a stuck test run.
    ASSERT_TRUE(process.waitForFinished(30'000));
}

class ProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTest, AnswersWithoutADisplay) {
    const ProgramCase& c = GetParam();
    testing::TempFolder home;
    QProcess process;
    run(process, home, c);

    // Checked first because the exit code means something only after a normal exit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it crashed";
    EXPECT_EQ(process.exitCode(), c.status);
    const std::string out = process.readAllStandardOutput().toStdString();
    EXPECT_EQ(out.substr(0, c.out.size()), c.out);
    // An empty prefix matches any output, so the line above proves nothing for rows that expect
    // silence. This one demands that output is empty exactly when the row says so.
    EXPECT_EQ(out.empty(), c.out.empty()) << out;
    EXPECT_EQ(process.readAllStandardError().toStdString(), c.err);
}

// The closing lambda turns each row's name into the test's name, so names must be unique and hold
// only letters, digits and underscores: "orvane_help", not "orvane-help".
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramTest,
    ::testing::Values(
        answers("orvane_help", "orvane", {"--help"}, "Usage: orvane [OPTION]...\n"),
        answers("orvane_help_letter", "orvane", {"-h"}, "Usage: orvane [OPTION]...\n"),
        answers("orvane_version", "orvane", {"--version"}, "orvane" + version),
        misused("orvane_unknown_option", "orvane", {"--frobnicate"},
                "unknown option '--frobnicate'"),
        misused("orvane_argument", "orvane", {"planner"}, "unexpected argument 'planner'"),
        misused("orvane_qt_option", "orvane", {"-platform", "offscreen"},
                "unknown option '-platform'"),
        answers("orvane_list_backups", "orvane", {"--list-backups"}, "No backups in "),
        misused("orvane_restore_without_a_day", "orvane", {"--restore-backup"},
                "option '--restore-backup' needs a value DATE"),
        withoutDisplay("orvane_no_display", "orvane", Display::unset),
        withoutDisplay("orvane_silent_display", "orvane", Display::silent),
        answers("pivlo_help", "pivlo", {"--help"}, "Usage: pivlo [OPTION]...\n"),
        answers("pivlo_version", "pivlo", {"--version"}, "pivlo" + version),
        misused("pivlo_unknown_option", "pivlo", {"-x"}, "unknown option '-x'"),
        misused("pivlo_value_for_a_flag", "pivlo", {"--version=2"},
                "option '--version' takes no value"),
        withoutDisplay("pivlo_no_display", "pivlo", Display::unset),
        withoutDisplay("pivlo_silent_display", "pivlo", Display::silent),
        answers("guard_help", "orvane-dock-guard", {"--help"},
                "Usage: orvane-dock-guard [OPTION]...\n"),
        answers("guard_version", "orvane-dock-guard", {"--version"}, "orvane-dock-guard" + version),
        misused("guard_unknown_option", "orvane-dock-guard", {"--now"}, "unknown option '--now'"),
        // Without Orvane's process descriptor it has nothing to watch and leaves quietly.
        ProgramCase{
            "guard_not_started_by_orvane", "orvane-dock-guard", {}, Display::unset, 2, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A Wayland compositor that is not there, or that accepts calls and never answers (stopped),
// must not hold the start: Orvane says why it takes XWayland, then needs its X display.
enum class Compositor { absent, silent };

struct WaylandCase {
    const char* name;
    const char* program;
    Compositor compositor;
};

void PrintTo(const WaylandCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgramWaylandTest : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(ProgramWaylandTest, TakesXWaylandWithoutWaitingOnTheCompositor) {
    const WaylandCase& c = GetParam();
    testing::TempFolder home;
    const std::string socketPath = (home / "wayland-silent").string();
    // Stays -1 in the absent case, where nothing exists at socketPath and there is no descriptor
    // to close.
    int listener = -1;
    if (c.compositor == Compositor::silent) {
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listener, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, because the copy below takes one byte more for the closing null. On Linux
        // sun_path holds 108 bytes, so the longest path that fits has 107.
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // The kernel completes a client's connect from the backlog without an accept. The program
        // therefore gets its connection and then waits for a reply that does not come, until its
        // own limit of one second (waylandAnswerLimit) ends the roundtrip.
        ASSERT_EQ(::listen(listener, 8), 0);  // never accepted, never answered
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home.path().string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    // Without DISPLAY the fallback to X11 ends in a known message and status 1, so the program
    // stops by itself instead of starting its interface.
    environment.remove("DISPLAY");
    // An absolute path is taken as it stands, so XDG_RUNTIME_DIR has no say in where the program
    // knocks.
    environment.insert("WAYLAND_DISPLAY", QString::fromStdString(socketPath));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVANE_BINARY_DIR "/") + c.program, QStringList());
    ASSERT_TRUE(process.waitForStarted());
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30'000)) << "it waited on the compositor";
    // Closed only after the program has ended; closing sooner would hang up on it, which is a
    // different case from silence.
    if (listener >= 0)
        ::close(listener);

    std::string why;
    // Only orvane is expected to explain its choice of session. For pivlo the text stays empty and
    // the missing display is the whole message, whatever the compositor does.
    if (std::string(c.program) == "orvane") {
#if ORVANE_WAYLAND_SERVICES
        why = c.compositor == Compositor::silent
                  ? "orvane: the Wayland compositor at " + socketPath + " does not answer"
                  : "orvane: no Wayland compositor listens at " + socketPath;
        why += "; Orvane runs through XWayland\n";
#else
        // Such a build gives the same line for an absent and a silent compositor.
        why = "orvane: this build has no Wayland services; Orvane runs through XWayland\n";
#endif
    }
    EXPECT_EQ(process.exitCode(), 1);
    // The order counts: the reason for XWayland comes first, then the complaint about the missing
    // X display.
    EXPECT_EQ(process.readAllStandardError().toStdString(), why + c.program + noDisplay);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramWaylandTest,
    ::testing::Values(WaylandCase{"orvane_absent_compositor", "orvane", Compositor::absent},
                      WaylandCase{"orvane_silent_compositor", "orvane", Compositor::silent},
                      WaylandCase{"pivlo_absent_compositor", "pivlo", Compositor::absent},
                      WaylandCase{"pivlo_silent_compositor", "pivlo", Compositor::silent}),
    [](const auto& info) { return std::string(info.param.name); });

// The restore a user whose desktop will not start Orvane makes from a terminal.
TEST(ProgramRestoreTest, PutsTheBackupInPlaceAndKeepsTheDamagedFile) {
    testing::TempFolder home;
    // Matches the XDG_DATA_HOME that run() sets, so the program finds these files as its own.
    const auto folder = home / "data" / "Orvane";
    std::filesystem::create_directories(folder / "backups");
    const std::string backup =
        R"({"goals":[],"history":[],"groups":[],"cents":4200,"activeSeconds":0,"owned":["mouse"],)"
        R"("equipped":"mouse","names":{},"snacks":{},"showBattery":true,"edge":"Bottom"})";
    testing::writeFile(folder / "backups" / "orvane-2026-12-20.json", backup);
    // JSON cut off in the middle stands for the damaged save.
    testing::writeFile(folder / "orvane.json", "{\"goals\": [");

    QProcess process;
    // run() reads only the program, arguments and display of this row; the expected status and
    // texts go unused, and the checks follow below.
    run(process, home,
        {"restore", "orvane", {"--restore-backup", "2026-12-20"}, Display::unset, 0, "", ""});
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(testing::readFile(folder / "orvane.json"), backup);
    // The backup must survive its own restore, so it is copied and not moved.
    EXPECT_EQ(testing::readFile(folder / "backups" / "orvane-2026-12-20.json"), backup);
    std::vector<std::string> damaged;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The rest of the file name is left open; only the prefix identifies the file set aside.
        if (name.starts_with("orvane.damaged-"))
            damaged.push_back(testing::readFile(entry.path()));
    }
    // Comparing whole vectors also checks the count: exactly one file set aside, with the damaged
    // bytes unchanged.
    EXPECT_EQ(damaged, std::vector<std::string>{"{\"goals\": ["});
    EXPECT_NE(
        process.readAllStandardOutput().toStdString().find("Restored the save from 2026-12-20"),
        std::string::npos);
}

}  // namespace
}  // namespace orvane
