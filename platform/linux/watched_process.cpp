// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/watched_process.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvane::platform {

// Confirms through the /proc link that descriptor 3 is a pidfd, then sleeps in poll, which reports
// a pidfd readable once its process has ended.
bool waitForWatchedProcess() {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", watchedProcessDescriptor);
    constexpr char processDescriptor[] = "anon_inode:[pidfd]";
    // One byte beyond the terminator, so a longer link target returns a length other than 18 and
    // is refused.
    char target[sizeof processDescriptor + 1];
    const ssize_t length = ::readlink(link, target, sizeof target);
    if (length != static_cast<ssize_t>(sizeof processDescriptor - 1) ||
        std::memcmp(target, processDescriptor, sizeof processDescriptor - 1) != 0)
        return false;
    pollfd ended{watchedProcessDescriptor, POLLIN, 0};
    while (::poll(&ended, 1, -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

}  // namespace orvane::platform
