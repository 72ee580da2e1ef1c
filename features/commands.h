// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

class OrvaneStore;

namespace commands {

inline constexpr std::string_view greeting =
    "Orvane command center ready. Type help to see the available commands.";
inline constexpr std::string_view unknownAnswer =
    "Unknown command. Type help to see the available commands.";
inline constexpr std::string_view failedAnswer = "Command failed: your save could not be updated.";
inline constexpr std::string_view helpAnswer =
    "status \u2014 wallet and pet totals\n"
    "help \u2014 show available commands\n"
    "There may be a little Easter egg hidden in Orvane\u2026";

// Answers one command line: "status", "help" and the hidden command, each also with a leading
// "/", after trimming and lower-casing; anything else is unknown. Only the hidden command
// changes data (it saves).
std::string runCommand(OrvaneStore& store, std::string_view text);

// The command center's input line and log, without the screen. The log keeps only its last
// logLimit characters, so the oldest text, the greeting included, goes for good.
class CommandConsole {
  public:
    static constexpr std::size_t logLimit = 8000;  // user-perceived characters

    explicit CommandConsole(OrvaneStore& store) : store_(store) {}

    const std::string& command() const { return command_; }
    void setCommand(std::string command) { command_ = std::move(command); }
    const std::string& output() const { return output_; }

    // Whether execute() would run anything (the Run button's state).
    bool canRun() const;

    // Runs the trimmed command, echoes it as typed with its answer, and clears the input. A blank
    // command does nothing, and the input stays.
    void execute();

  private:
    OrvaneStore& store_;
    std::string command_;
    std::string output_{greeting};
};

}  // namespace commands
}  // namespace orvane
