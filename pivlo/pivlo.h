#pragma once

namespace orvane {

// Pivlo gives the reminder planner a launcher of its own: with Orvane running it asks Orvane to
// open the planner and exits at once; otherwise it explains that Orvane must be started first.
// It never starts Orvane and always exits with status 0.
int runPivlo(int argc, char** argv);

}  // namespace orvane
