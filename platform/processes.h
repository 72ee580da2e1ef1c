// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace orvane::platform {

struct ProcessOutcome {
    int status = -1;     // the exit status; negative when the tool did not run to its end
    std::string output;  // standard output as UTF-8; empty when it was not valid UTF-8

    friend bool operator==(const ProcessOutcome&, const ProcessOutcome&) = default;
};

// Runs command-line tools and waits for them, with a time limit so that a tool that hangs cannot
// freeze the caller.
class Processes {
  public:
    // The status of a tool that could not be started.
    static constexpr int notStarted = -1;
    // The status of a tool that was killed because it outran its time limit.
    static constexpr int timedOut = -2;
    // The status of a tool that ended by a signal.
    static constexpr int crashed = -3;

    virtual ~Processes() = default;

    // Runs the program at an absolute path with these arguments (no shell, no search of PATH),
    // standard input and standard error on the null device, and waits until it exits or the
    // limit passes. Output comes only with an ordinary exit: a tool that cannot be started gives
    // notStarted, one that outruns the limit is killed and gives timedOut, one that ends by a
    // signal gives crashed, each with no output.
    virtual ProcessOutcome run(const std::string& program,
                               const std::vector<std::string>& arguments,
                               double timeLimitSeconds) = 0;

    ProcessOutcome run(const std::string& program, const std::vector<std::string>& arguments) {
        return run(program, arguments, defaultTimeLimitSeconds);
    }

    static constexpr double defaultTimeLimitSeconds = 5.0;
};

}  // namespace orvane::platform
