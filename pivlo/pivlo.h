#pragma once

namespace orvane {

// Pivlo gives the reminder planner a launcher of its own: with Orvane running it asks Orvane to
// open the planner and exits at once; otherwise it explains that Orvane must be started first.
// It never starts Orvane and exits with status 0, or 1 when the session bus does not answer.
int runPivlo(int argc, char** argv);

}  // namespace orvane
