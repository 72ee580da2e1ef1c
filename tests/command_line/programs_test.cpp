// The three programs' command lines, run as a terminal runs them: no display, a home of their
// own. Nothing here may start Qt, so none of these needs the test desktop.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>
#include <vector>

#include "tests/posix/temp_folder.h"

namespace orvane {
namespace {

enum class Display { unset, silent };

struct ProgramCase {
    const char* name;
    const char* program;
    std::vector<const char*> arguments;
    Display display;
    int status;
    std::string out;  // the start of standard output; empty: nothing at all
    std::string err;  // all of standard error
};

const std::string noDisplay =
    ": needs an X11 display, and DISPLAY is not set (in Orvane's source tree, `make run` starts a "
    "private one)\n";
// No server listens there: the test desktop takes a free number from Xvfb, well below it.
const std::string silentDisplayName = ":9973";
const std::string silentDisplay = ": needs an X11 display, and none answers at DISPLAY=" +
                                  silentDisplayName +
                                  " (in Orvane's source tree, `make run` starts a private one)\n";
const std::string version = " (Orvane) " ORVANE_VERSION "\nCopyright (C) ";

std::string misuse(const std::string& program, const std::string& mistake) {
    return program + ": " + mistake + "\nTry '" + program + " --help' for more information.\n";
}

class ProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTest, AnswersWithoutADisplay) {
    const ProgramCase& c = GetParam();
    testing::TempFolder home;
    const QString homePath = QString::fromStdString(home.path().string());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", homePath);
    environment.insert("XDG_DATA_HOME", homePath + "/data");
    environment.insert("XDG_CONFIG_HOME", homePath + "/config");
    environment.remove("WAYLAND_DISPLAY");
    if (c.display == Display::unset)
        environment.remove("DISPLAY");
    else
        environment.insert("DISPLAY", QString::fromStdString(silentDisplayName));

    QStringList arguments;
    for (const char* argument : c.arguments)
        arguments << QString::fromUtf8(argument);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVANE_BINARY_DIR "/") + c.program, arguments);
    ASSERT_TRUE(process.waitForStarted());
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30'000));

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it crashed";
    EXPECT_EQ(process.exitCode(), c.status);
    const std::string out = process.readAllStandardOutput().toStdString();
    EXPECT_EQ(out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(out.empty(), c.out.empty()) << out;
    EXPECT_EQ(process.readAllStandardError().toStdString(), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramTest,
    ::testing::Values(
        ProgramCase{"orvane_help", "orvane", {"--help"}, Display::unset, 0,
                    "Usage: orvane [OPTION]...\n", ""},
        ProgramCase{"orvane_help_letter", "orvane", {"-h"}, Display::unset, 0,
                    "Usage: orvane [OPTION]...\n", ""},
        ProgramCase{"orvane_version", "orvane", {"--version"}, Display::unset, 0,
                    "orvane" + version, ""},
        ProgramCase{"orvane_unknown_option", "orvane", {"--frobnicate"}, Display::unset, 2, "",
                    misuse("orvane", "unknown option '--frobnicate'")},
        ProgramCase{"orvane_argument", "orvane", {"planner"}, Display::unset, 2, "",
                    misuse("orvane", "unexpected argument 'planner'")},
        ProgramCase{"orvane_qt_option", "orvane", {"-platform", "offscreen"}, Display::unset, 2,
                    "", misuse("orvane", "unknown option '-platform'")},
        ProgramCase{"orvane_no_display", "orvane", {}, Display::unset, 1, "",
                    "orvane" + noDisplay},
        ProgramCase{"orvane_silent_display", "orvane", {}, Display::silent, 1, "",
                    "orvane" + silentDisplay},
        ProgramCase{"pivlo_help", "pivlo", {"--help"}, Display::unset, 0,
                    "Usage: pivlo [OPTION]...\n", ""},
        ProgramCase{"pivlo_version", "pivlo", {"--version"}, Display::unset, 0,
                    "pivlo" + version, ""},
        ProgramCase{"pivlo_unknown_option", "pivlo", {"-x"}, Display::unset, 2, "",
                    misuse("pivlo", "unknown option '-x'")},
        ProgramCase{"pivlo_value_for_a_flag", "pivlo", {"--version=2"}, Display::unset, 2, "",
                    misuse("pivlo", "option '--version' takes no value")},
        ProgramCase{"pivlo_no_display", "pivlo", {}, Display::unset, 1, "", "pivlo" + noDisplay},
        ProgramCase{"pivlo_silent_display", "pivlo", {}, Display::silent, 1, "",
                    "pivlo" + silentDisplay},
        ProgramCase{"guard_help", "orvane-dock-guard", {"--help"}, Display::unset, 0,
                    "Usage: orvane-dock-guard [OPTION]...\n", ""},
        ProgramCase{"guard_version", "orvane-dock-guard", {"--version"}, Display::unset, 0,
                    "orvane-dock-guard" + version, ""},
        ProgramCase{"guard_unknown_option", "orvane-dock-guard", {"--now"}, Display::unset, 2, "",
                    misuse("orvane-dock-guard", "unknown option '--now'")},
        // Without Orvane's process descriptor it has nothing to watch and leaves quietly.
        ProgramCase{"guard_not_started_by_orvane", "orvane-dock-guard", {}, Display::unset, 2, "",
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
