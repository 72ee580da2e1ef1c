// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane::platform {

// The descriptor under which the dock guard receives the process it watches.
inline constexpr int watchedProcessDescriptor = 3;

// In the guard: blocks until the process behind descriptor 3 has ended, and leaves the
// descriptor open. False at once when descriptor 3 is no process descriptor, that is when the
// program was not started by Orvane. Needs nothing but the C library, so the guard's waiting half
// loads no toolkit.
bool waitForWatchedProcess();

}  // namespace orvane::platform
