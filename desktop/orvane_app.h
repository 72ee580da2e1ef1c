// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane {

// The whole program: the command line, the application object, the single-instance check, the
// controller and the event loop. Returns the exit status.
int runOrvane(int argc, char** argv);

}  // namespace orvane
