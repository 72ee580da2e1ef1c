// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvane::platform {
namespace {

// A table like the programs', with one option that takes a value, as later options will.
constexpr CommandOption testOptions[] = {
    helpOption,
    versionOption,
    {"restore-backup", '\0', "DATE", "put back the save file of DATE"},
};
constexpr CommandDescription testCommand{"orvane", "Test summary.", testOptions};

// Puts the program's name in front, as in a real argv, so the cases list only what follows it. The
// pointer array is gone on return, but the string literals it points to remain.
CommandLine parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "orvane");
    return parseCommandLine(testOptions, static_cast<int>(arguments.size()), arguments.data());
}

struct ParseCase {
    const char* name;
    std::vector<const char*> arguments;
    // "name=value" for each option given, in order; empty when the line is a mistake.
    std::vector<std::string> given;
    // The exact message, or empty when the line is expected to parse.
    std::string error;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// Flattens the parsed options to "name=value" so that both the order and the values are compared.
// A flag has an empty value, so --help becomes "help=".
TEST_P(ParseTest, UnderstandsOrNamesTheMistake) {
    const ParseCase& c = GetParam();
    const CommandLine line = parse(c.arguments);
    std::vector<std::string> given;
    for (const auto& [name, value] : line.given)
        given.push_back(std::string(name) + "=" + value);
    EXPECT_EQ(line.error, c.error);
    // What was collected before a mistake isn't compared, so the parser is free in what it leaves
    // there.
    if (c.error.empty()) {
        EXPECT_EQ(given, c.given);
    }
}

// An option that needs a value takes the next word whatever it looks like, even --help. Letters
// can't be joined and long names can't be shortened. The whole line is checked, so a mistake after
// --help is still reported.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseTest,
    ::testing::Values(
        ParseCase{"nothing", {}, {}, ""}, ParseCase{"help", {"--help"}, {"help="}, ""},
        ParseCase{"help_letter", {"-h"}, {"help="}, ""},
        ParseCase{"version", {"--version"}, {"version="}, ""},
        ParseCase{
            "value_apart", {"--restore-backup", "2026-12-20"}, {"restore-backup=2026-12-20"}, ""},
        ParseCase{
            "value_attached", {"--restore-backup=2026-12-20"}, {"restore-backup=2026-12-20"}, ""},
        ParseCase{"value_that_looks_like_an_option",
                  {"--restore-backup", "--help"},
                  {"restore-backup=--help"},
                  ""},
        ParseCase{"empty_value_attached", {"--restore-backup="}, {"restore-backup="}, ""},
        ParseCase{"end_of_options_alone", {"--version", "--"}, {"version="}, ""},
        ParseCase{"unknown_long", {"--frobnicate"}, {}, "unknown option '--frobnicate'"},
        ParseCase{
            "unknown_long_with_value", {"--frobnicate=3"}, {}, "unknown option '--frobnicate'"},
        ParseCase{"unknown_letter", {"-x"}, {}, "unknown option '-x'"},
        ParseCase{"letters_together", {"-hx"}, {}, "unknown option '-hx'"},
        ParseCase{"single_dash_long", {"-help"}, {}, "unknown option '-help'"},
        ParseCase{"no_abbreviations", {"--vers"}, {}, "unknown option '--vers'"},
        ParseCase{"qt_option", {"-platform", "offscreen"}, {}, "unknown option '-platform'"},
        ParseCase{"word", {"stray"}, {}, "unexpected argument 'stray'"},
        ParseCase{"dash", {"-"}, {}, "unexpected argument '-'"},
        ParseCase{"empty", {""}, {}, "unexpected argument ''"},
        ParseCase{
            "word_after_end_of_options", {"--", "--help"}, {}, "unexpected argument '--help'"},
        ParseCase{"value_for_a_flag", {"--help=yes"}, {}, "option '--help' takes no value"},
        ParseCase{"missing_value",
                  {"--restore-backup"},
                  {},
                  "option '--restore-backup' needs a value DATE"},
        ParseCase{
            "mistake_after_help", {"--help", "--frobnicate"}, {}, "unknown option '--frobnicate'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mixes the separate and the attached form to show that they fill the same option and that the
// later one wins.
TEST(CommandLineTest, TheLastValueCounts) {
    const CommandLine line =
        parse({"--restore-backup", "2026-12-19", "--restore-backup=2026-12-20"});
    EXPECT_TRUE(line.has("restore-backup"));
    EXPECT_EQ(line.value("restore-backup"), "2026-12-20");
    EXPECT_FALSE(line.has("help"));
    // An option that wasn't given has no value at all, unlike a flag that was given, whose value
    // is an empty string.
    EXPECT_EQ(line.value("help"), std::nullopt);
}

struct AnswerCase {
    const char* name;
    std::vector<const char*> arguments;
    // No status means the program should go on starting. Otherwise this is the exit status: 0
    // after help or version, 2 after a mistake.
    std::optional<int> status;
    std::string out;  // the start of standard output
    std::string err;
};

class AnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerTest, AnswersOnTheRightStream) {
    const AnswerCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(answerCommandLine(testCommand, parse(c.arguments), out, err), c.status);
    // Only the start is compared, so a case needn't repeat the whole help text. Output shorter
    // than expected still fails, as the cut text then differs.
    EXPECT_EQ(out.str().substr(0, c.out.size()), c.out);
    // An empty expected start would match any output, so this line is what demands that nothing
    // was printed in those cases.
    EXPECT_EQ(c.out.empty(), out.str().empty());
    EXPECT_EQ(err.str(), c.err);
}

// The case with both --version and -h tells the two answers apart by their first words: help
// begins with "Usage:", the version line with the program's name.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    ::testing::Values(
        AnswerCase{"nothing_goes_on", {}, std::nullopt, "", ""},
        AnswerCase{"own_option_goes_on", {"--restore-backup", "today"}, std::nullopt, "", ""},
        AnswerCase{"help", {"--help"}, 0, "Usage: orvane [OPTION]...\nTest summary.\n", ""},
        AnswerCase{"help_wins_over_version", {"--version", "-h"}, 0, "Usage: orvane", ""},
        AnswerCase{"version", {"--version"}, 0, "orvane (Orvane) " ORVANE_VERSION "\n", ""},
        AnswerCase{"mistake",
                   {"--frobnicate"},
                   2,
                   "",
                   "orvane: unknown option '--frobnicate'\n"
                   "Try 'orvane --help' for more information.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the text in full, spaces included. The longest option, --restore-backup=DATE, sets the
// column, and the descriptions start two spaces after it. Options without a letter are indented so
// that the long names line up, which means a longer option in the table would shift every
// description.
TEST(CommandLineTest, HelpListsEveryOptionInOneColumn) {
    EXPECT_EQ(helpText(testCommand),
              "Usage: orvane [OPTION]...\n"
              "Test summary.\n"
              "\n"
              "Options:\n"
              "  -h, --help                 print this help and exit\n"
              "      --version              print the version and exit\n"
              "      --restore-backup=DATE  put back the save file of DATE\n"
              "\n"
              "See orvane(1) for the files it keeps, the environment it reads and its exit "
              "status.\n");
}

}  // namespace
}  // namespace orvane::platform
