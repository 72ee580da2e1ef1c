// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/posix_session_lock.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <utility>

namespace orvane::platform {

namespace {

// Keeps a session lock with fcntl record locks, sharing one descriptor and a held flag between its
// methods. tryTake opens the file on first use and makes a single non-blocking attempt; take
// repeats that against a monotonic deadline, asking heldByRun between attempts whether waiting is
// pointless. A refused attempt leaves the descriptor open for the next one and for that probe.
std::int64_t monotonicMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

// Byte 0 is the lock itself; byte 1 marks a run.
constexpr off_t runMark = 1;

PosixSessionLock::PosixSessionLock(std::filesystem::path file, Role role)
    : file_(std::move(file)), role_(role) {}

PosixSessionLock::~PosixSessionLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool PosixSessionLock::tryTake() {
    if (held_)
        return true;
    if (descriptor_ < 0) {
        std::error_code ignored;
        std::filesystem::create_directories(file_.parent_path(), ignored);
        descriptor_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor_ < 0)
            return false;
    }
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    // A run locks bytes 0 and 1 (length 2), a guard byte 0 alone (length 1), so they collide on
    // byte 0.
    range.l_len = role_ == Role::run ? runMark + 1 : runMark;
    int result = 0;
    do {
        result = ::fcntl(descriptor_, F_SETLK, &range);
    } while (result != 0 && errno == EINTR);
    held_ = result == 0;
    return held_;
}

bool PosixSessionLock::take(double timeLimitSeconds) {
    // NaN, infinite and negative limits become 0, which still allows one attempt.
    const double limit = std::isfinite(timeLimitSeconds) ? std::max(timeLimitSeconds, 0.0) : 0.0;
    const std::int64_t deadline = monotonicMilliseconds() + std::llround(limit * 1000.0);
    while (!tryTake()) {
        if (descriptor_ < 0 || heldByRun() || monotonicMilliseconds() >= deadline)
            return false;
        timespec pause{0, 20'000'000};
        ::nanosleep(&pause, nullptr);
    }
    return true;
}

bool PosixSessionLock::heldByRun() const {
    // F_GETLK does not report the calling process's own locks, and it needs an open descriptor.
    if (descriptor_ < 0 || held_)
        return false;
    struct flock mark {};
    mark.l_type = F_WRLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = runMark;
    mark.l_len = 1;
    int result = 0;
    do {
        result = ::fcntl(descriptor_, F_GETLK, &mark);
    } while (result != 0 && errno == EINTR);
    // The kernel sets l_type to F_UNLCK when nothing conflicts on byte 1.
    return result == 0 && mark.l_type != F_UNLCK;
}

}  // namespace orvane::platform
