// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane::platform {

// CLOCK_MONOTONIC in milliseconds, for deadlines of waits that must not outlast a limit.
std::int64_t monotonicMilliseconds();

// Waits until fd reports one of the poll events, or the deadline (of monotonicMilliseconds)
// passes; false when they did not come. Interrupted waits go on.
bool awaitEvents(int fd, short events, std::int64_t deadline);

// A non-blocking, close-on-exec stream socket connected to the Unix socket at that path (or
// that abstract name); -1 with errno set when it could not connect. A listener whose backlog is
// full (it stopped taking calls) refuses at once with EAGAIN rather than holding the caller.
int connectUnixSocket(std::string_view name, bool abstract = false);

}  // namespace orvane::platform
