// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/unix_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace orvane::platform {

// Connects to Unix stream sockets and waits on descriptors. Deadlines are absolute times on the
// monotonic clock, so one deadline can be passed to several awaitEvents calls without stretching
// the total wait.
std::int64_t monotonicMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

bool awaitEvents(int fd, short events, std::int64_t deadline) {
    for (;;) {
        // Recomputed each round, so an interrupted poll waits only for the remainder; a deadline
        // already reached returns false without polling.
        const std::int64_t left = deadline - monotonicMilliseconds();
        if (left <= 0)
            return false;
        pollfd wanted{fd, events, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

int connectUnixSocket(std::string_view name, bool abstract) {
    sockaddr_un target{};
    target.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (name.empty() || name.size() + offset >= sizeof target.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(target.sun_path + offset, name.data(), name.size());
    // A path counts its closing NUL, an abstract name its leading one: a three-byte name adds 4
    // either way. Every byte counted is part of an abstract name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               name.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), length) != 0) {
        // Saved because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace orvane::platform
