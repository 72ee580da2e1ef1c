// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/command_line.h"

#include <algorithm>
#include <cstddef>

namespace orvane::platform {

namespace {

// Turns program arguments into a list of options by matching them against a table, and words the
// help, version and error texts. Parsing stops at the first mistake and leaves its message in the
// result, and the answering function then turns that result into output and an exit status, or
// lets the program go on. Lookups return pointers into the table, null when nothing matches.
// Parsed names are views of the table's text, which must therefore outlive the result.
const CommandOption* findName(std::span<const CommandOption> options, std::string_view name) {
    const auto found = std::ranges::find(options, name, &CommandOption::name);
    return found == options.end() ? nullptr : &*found;
}

const CommandOption* findLetter(std::span<const CommandOption> options, char letter) {
    const auto found = std::ranges::find(options, letter, &CommandOption::letter);
    // '\0' marks an option without an alias, so looking it up would otherwise return the first
    // such option.
    return found == options.end() || letter == '\0' ? nullptr : &*found;
}

std::string quoted(std::string_view text) {
    std::string result = "'";
    result.append(text).push_back('\'');
    return result;
}

// "  -h, --help" or "      --restore-backup=DATE", the left column of --help.
std::string optionColumn(const CommandOption& option) {
    // The blanks at positions 2 to 4 leave room for "-h,", so long names line up whether or not an
    // option has a letter.
    std::string column = "      --";
    if (option.letter != '\0') {
        column[2] = '-';
        column[3] = option.letter;
        column[4] = ',';
    }
    column.append(option.name);
    if (!option.valueName.empty())
        column.append("=").append(option.valueName);
    return column;
}

}  // namespace

bool CommandLine::has(std::string_view name) const {
    return std::ranges::any_of(given, [name](const auto& option) { return option.first == name; });
}

std::optional<std::string> CommandLine::value(std::string_view name) const {
    // Searching from the back makes the last use win: "--name=a --name=b" gives "b". An option
    // that takes no value yields an empty string, not nullopt.
    const auto last = std::ranges::find(given.rbegin(), given.rend(), name,
                                        &std::pair<std::string_view, std::string>::first);
    if (last == given.rend())
        return std::nullopt;
    return last->second;
}

CommandLine parseCommandLine(std::span<const CommandOption> options, int argc,
                             const char* const* argv) {
    CommandLine line;
    // argv[0] is the program's own name.
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // "--" ends the options. As no other arguments are accepted, it is valid only in last
        // place.
        if (argument == "--") {
            if (index + 1 < argc)
                line.error = "unexpected argument " + quoted(argv[index + 1]);
            return line;
        }
        const CommandOption* option = nullptr;
        std::optional<std::string> attached;
        if (argument.starts_with("--") && argument.size() > 2) {
            const std::size_t equals = argument.find('=');
            // In "--name=x" the sign is at 6, so 4 characters are taken. Without one, npos - 2 is
            // still larger than any argument and substr stops at the end.
            option = findName(options, argument.substr(2, equals - 2));
            if (option != nullptr && equals != std::string_view::npos)
                attached = std::string(argument.substr(equals + 1));
        } else if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
            option = findLetter(options, argument[1]);
        } else if (argument.size() > 1 && argument[0] == '-') {
            // Letters cannot be grouped or carry a value directly: "-hx" ends up here, while "-h"
            // is looked up above. A lone "-" goes to the next branch.
            line.error = "unknown option " + quoted(argument);
            return line;
        } else {
            line.error = "unexpected argument " + quoted(argument);
            return line;
        }
        if (option == nullptr) {
            // The value is cut off, so "--foo=1" is reported as '--foo'.
            line.error = "unknown option " + quoted(argument.substr(0, argument.find('=')));
            return line;
        }
        const std::string spelled = "--" + std::string(option->name);
        // Tests whether a value was attached, not whether it has text, so "--help=" is refused
        // too.
        if (option->valueName.empty() && attached) {
            line.error = "option " + quoted(spelled) + " takes no value";
            return line;
        }
        if (!option->valueName.empty() && !attached) {
            if (index + 1 == argc) {
                line.error = "option " + quoted(spelled) + " needs a value " +
                             std::string(option->valueName);
                return line;
            }
            // The next argument is taken whatever it looks like: in "--name --help" the value is
            // "--help". Advancing index keeps the loop from reading it again as an option.
            attached = argv[++index];
        }
        // Repeated options are all kept, in order.
        line.given.emplace_back(option->name, attached.value_or(""));
    }
    return line;
}

std::string helpText(const CommandDescription& description) {
    // The widest left column is measured first, so the padding below cannot drop under two spaces.
    // With columns of 12 and 15 characters, the summaries follow 5 and 2 spaces.
    std::size_t width = 0;
    for (const CommandOption& option : description.options)
        width = std::max(width, optionColumn(option).size());
    std::string text = "Usage: " + std::string(description.program) + " [OPTION]...\n" +
                       std::string(description.summary) + "\n\nOptions:\n";
    for (const CommandOption& option : description.options) {
        const std::string column = optionColumn(option);
        text += column + std::string(width + 2 - column.size(), ' ') + std::string(option.summary) +
                "\n";
    }
    text += "\nSee " + std::string(description.program) +
            "(1) for the files it keeps, the environment it reads and its exit status.\n";
    return text;
}

std::string versionText(std::string_view program) {
    std::string text(program);
    // ORVANE_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    text += " (Orvane) " ORVANE_VERSION
            "\n"
            "Copyright (C) 2026 Orvane maintainers\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n";
    return text;
}

std::optional<int> answerCommandLine(const CommandDescription& description, const CommandLine& line,
                                     std::ostream& out, std::ostream& err) {
    // Checked first, so a mistake gives status 2 even when --help came before it and was recorded.
    if (!line.error.empty()) {
        err << description.program << ": " << line.error << "\nTry '" << description.program
            << " --help' for more information.\n";
        return 2;
    }
    // Help wins over version whichever was given first.
    if (line.has(helpOption.name)) {
        out << helpText(description);
        return 0;
    }
    if (line.has(versionOption.name)) {
        out << versionText(description.program);
        return 0;
    }
    return std::nullopt;
}

}  // namespace orvane::platform
