// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::platform {

// One option of a program's command line, in the GNU form: "--name", or "--name VALUE" and
// "--name=VALUE" when it takes a value; optionally a one-letter alias ("-h").
struct CommandOption {
    std::string_view name;
    char letter = '\0';
    std::string_view valueName;
    std::string_view summary;
};

inline constexpr CommandOption helpOption{"help", 'h', "", "print this help and exit"};
inline constexpr CommandOption versionOption{"version", '\0', "", "print the version and exit"};

// What --help says of a program, and the options it understands; each program's table holds
// helpOption and versionOption among its own.
struct CommandDescription {
    std::string_view program;
    std::string_view summary;
    std::span<const CommandOption> options;
};

// The arguments as understood: the options given, in order, with their values; or the first
// mistake, worded for standard error.
struct CommandLine {
    std::vector<std::pair<std::string_view, std::string>> given;
    std::string error;

    bool has(std::string_view name) const;
    // The value of the last use of the option.
    std::optional<std::string> value(std::string_view name) const;
};

// No program takes arguments other than options: anything else is a mistake too.
CommandLine parseCommandLine(std::span<const CommandOption> options, int argc,
                             const char* const* argv);

std::string helpText(const CommandDescription& description);
std::string versionText(std::string_view program);

// Answers what every program answers alike: a mistake (on `err`, status 2), --help and
// --version (on `out`, status 0). Nothing when the program is to go on.
std::optional<int> answerCommandLine(const CommandDescription& description, const CommandLine& line,
                                     std::ostream& out, std::ostream& err);

}  // namespace orvane::platform
