// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/watched_process.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

namespace orvane::platform {

namespace {

std::string linkTarget(const std::string& link) {
    std::array<char, 256> target{};
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
        return {};
    return std::string(target.data(), static_cast<std::size_t>(length));
}

}  // namespace

bool waitForWatchedProcess() {
    const std::string path = "/proc/self/fd/" + std::to_string(watchedProcessDescriptor);
    if (linkTarget(path) != "anon_inode:[pidfd]")
        return false;
    pollfd ended{watchedProcessDescriptor, POLLIN, 0};
    while (::poll(&ended, 1, -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

}  // namespace orvane::platform
