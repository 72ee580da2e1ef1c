// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::platform {

// Stands outside the unnamed namespace because GoogleTest finds it through the namespace of
// ProcessOutcome. Only the first 80 bytes of the output are shown, to keep a failure readable.
void PrintTo(const ProcessOutcome& outcome, std::ostream* out) {
    *out << "{" << outcome.status << ", \"" << outcome.output.substr(0, 80) << "\"}";
}

namespace {

struct RunCase {
    const char* what;
    std::string program;
    std::vector<std::string> arguments;
    // Status and output are compared together, so a case also settles what becomes of the output
    // when a run fails.
    ProcessOutcome expected;
};

void PrintTo(const RunCase& run, std::ostream* out) {
    *out << run.what;
}

class ProcessRunnerCases : public ::testing::TestWithParam<RunCase> {};

TEST_P(ProcessRunnerCases, GivesStatusAndStandardOutput) {
    ProcessRunner runner;
    EXPECT_EQ(runner.run(GetParam().program, GetParam().arguments, 10.0), GetParam().expected);
}

// A non-zero exit keeps its output: "partial" comes with status 3. An end by a signal drops it, so
// "gone" is lost. In the UTF-8 case printf turns \377 into the byte 0xFF, which UTF-8 never
// contains, and the whole text goes, "ok" included, while the status stays 0.
INSTANTIATE_TEST_SUITE_P(
    Tools, ProcessRunnerCases,
    ::testing::Values(
        RunCase{"output", "/bin/echo", {"autohide", "1"}, {0, "autohide 1\n"}},
        RunCase{"status", "/bin/sh", {"-c", "echo partial; exit 3"}, {3, "partial\n"}},
        RunCase{"arguments are not split or expanded",
                "/usr/bin/printf",
                {"[%s]", "a b", "$HOME", "*"},
                {0, "[a b][$HOME][*]"}},
        RunCase{
            "standard error is dropped", "/bin/sh", {"-c", "echo out; echo err >&2"}, {0, "out\n"}},
        RunCase{"standard input is empty", "/bin/cat", {}, {0, ""}},
        RunCase{"invalid UTF-8 gives no text", "/usr/bin/printf", {"ok\\377"}, {0, ""}},
        RunCase{"ended by a signal",
                "/bin/sh",
                {"-c", "echo gone; kill -9 $$"},
                {Processes::crashed, ""}},
        RunCase{"missing program", "/usr/bin/orvane-no-such-tool", {}, {Processes::notStarted, ""}},
        RunCase{"not a program", "/etc/hostname", {}, {Processes::notStarted, ""}},
        RunCase{"relative paths are not searched", "echo", {"x"}, {Processes::notStarted, ""}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores here, so "standard error is
        // dropped" becomes "standard_error_is_dropped". Two descriptions that differ only in
        // punctuation would collide.
        std::string name;
        for (const char character : std::string(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
        }
        return name;
    });

TEST(ProcessRunner, KillsAToolThatOutrunsItsLimit) {
    ProcessRunner runner;
    // The limit is in seconds, 0.2 against a sleep of 30, and running into it has a status of its
    // own, apart from a crash.
    EXPECT_EQ(runner.run("/bin/sleep", {"30"}, 0.2), (ProcessOutcome{Processes::timedOut, ""}));
}

TEST(ProcessRunner, EndsWhenTheToolExitsEvenIfItsChildKeepsTheOutputOpen) {
    ProcessRunner runner;
    // The background sleep holds the pipe for 20 seconds: waiting for the pipe to close would
    // run into the limit.
    EXPECT_EQ(runner.run("/bin/sh", {"-c", "sleep 20 & echo started"}, 10.0),
              (ProcessOutcome{0, "started\n"}));
}

TEST(ProcessRunner, ReadsLongOutputWhileTheToolRuns) {
    ProcessRunner runner;
    // A million bytes is more than a pipe holds by default, so head would block and run into the
    // limit if its output were read only after it had ended.
    const ProcessOutcome outcome =
        runner.run("/usr/bin/head", {"-c", "1000000", "/dev/zero"}, 10.0);
    EXPECT_EQ(outcome.status, 0);
    // Zero bytes are valid UTF-8 and must not end the text early, so every one of them counts.
    EXPECT_EQ(outcome.output.size(), 1'000'000u);
}

TEST(ProcessRunner, HandsTheToolNoneOfOurDescriptors) {
    const int open = ::open("/dev/null", O_RDONLY);  // deliberately inheritable
    ASSERT_GE(open, 0);
    // The copy made by dup2 is inheritable as well. Its number is far above the standard streams,
    // so if it were passed on, it would stand out as 117 in the list.
    const int high = ::dup2(open, 117);
    ::close(open);
    ProcessRunner runner;
    const ProcessOutcome outcome = runner.run("/bin/ls", {"/proc/self/fd"}, 10.0);
    ::close(high);
    EXPECT_EQ(outcome.status, 0);
    std::istringstream lines(outcome.output);
    std::vector<std::string> descriptors;
    // Written to a pipe, ls prints one name to a line, in sorted order.
    for (std::string line; std::getline(lines, line);) {
        descriptors.push_back(line);
    }
    // ls's own listing of the folder is its fourth descriptor.
    EXPECT_EQ(descriptors, (std::vector<std::string>{"0", "1", "2", "3"}));
}

}  // namespace
}  // namespace orvane::platform
