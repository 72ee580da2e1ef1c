// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane {

// Pivlo gives the reminder planner a launcher of its own: with Orvane running it asks Orvane to
// open the planner and exits at once; otherwise it explains that Orvane must be started first.
// It never starts Orvane and exits with status 0; only --help and --version (status 0), a wrong
// argument (2), a missing X11 display (1) and a session bus that does not answer (1, after an
// alert that says so) end it before that.
int runPivlo(int argc, char** argv);

}  // namespace orvane
