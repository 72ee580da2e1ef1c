// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "platform/session_lock.h"

namespace orvane::platform {

// A POSIX record lock on a whole file. The kernel drops it when the holding process ends in any
// way, SIGKILL included, and a child never inherits it, so a program that Orvane started cannot
// keep it alive. The lock belongs to the process, not to this object: closing any other
// descriptor of the same file in the process drops it too, so one object per process, and nothing
// else opens the file. The file is created, and its folder too, on the first attempt.
//
// A running Orvane and a guard exclude each other alike, but a run's lock also covers a second
// byte, so that another process can tell a live run (which holds the lock for good) from a guard
// (which holds it for the moment its repair takes).
class PosixSessionLock final : public SessionLock {
  public:
    enum class Role { guard, run };

    explicit PosixSessionLock(std::filesystem::path file, Role role = Role::guard);
    PosixSessionLock(const PosixSessionLock&) = delete;
    PosixSessionLock& operator=(const PosixSessionLock&) = delete;
    ~PosixSessionLock() override;

    bool tryTake() override;

    // Tries every 20 ms until the lock is ours or the limit has passed; gives up at once when a
    // run holds it, since that one keeps it for as long as it lives.
    bool take(double timeLimitSeconds);

    bool held() const { return held_; }
    // Whether another process's run holds the lock now.
    bool heldByRun() const;

  private:
    std::filesystem::path file_;
    Role role_;
    int descriptor_ = -1;
    bool held_ = false;
};

}  // namespace orvane::platform
