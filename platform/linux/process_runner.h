// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/processes.h"

namespace orvane::platform {

// Runs tools with posix_spawn. The child gets the null device as standard input and error, a
// pipe as standard output, no other descriptor of ours, default signal handling and a process
// group of its own, so that a tool outrunning its limit is killed with everything it started.
// Output is read while the tool runs, so a chatty tool cannot fill the pipe and stall.
class ProcessRunner final : public Processes {
  public:
    using Processes::run;
    ProcessOutcome run(const std::string& program, const std::vector<std::string>& arguments,
                       double timeLimitSeconds) override;
};

}  // namespace orvane::platform
