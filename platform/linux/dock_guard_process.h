// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "platform/linux/watched_process.h"
#include "platform/posix/posix_session_lock.h"

namespace orvane::platform {

// The crash guard of the dock session, as processes: Orvane holds the session lock and starts
// orvane-dock-guard with a process descriptor of itself; the guard waits on that descriptor and,
// once the run has ended, hands over to orvane-dock-restore beside it, which takes the lock and
// closes a session that the run left open (desktop/dock_guard.h). The waiting half loads nothing
// but the C++ runtime, as it waits beside Orvane all day.

// $XDG_CONFIG_HOME/Orvane/session.lock, beside session.ini. (QSettings keeps its own short-lived
// lock in session.ini.lock, which is another file.)
std::filesystem::path sessionLockPath();

// orvane-dock-guard in the folder of the running executable, where the build and the install
// put it.
std::string dockGuardProgram();

// Starts the guard program (an absolute path, no shell, no arguments) with a duplicate of
// `watched`, a process descriptor, as descriptor 3; the null device as its standard streams and
// no other descriptor of ours; default signal handling; and a session of its own, so that a
// terminal's Ctrl+C or hang-up does not reach it and it holds no terminal. The caller keeps and
// closes its own descriptor. Nobody waits for the guard: it ends after the watched process.
bool spawnDockGuard(const std::string& program, int watched);

// Orvane's side, kept for the whole run: the session lock, which is also what keeps a second
// Orvane from running beside the first, and the guard. The constructor takes the lock, waiting up
// to lockWaitSeconds for a guard that is still putting the dock back after a run that died, but
// not for a live run. startGuard() then starts the guard on this process; call it once this run
// is sure to go on, before the dock session is entered; the object must outlive the session's
// last restore. Without the lock no guard is started (the next run's quit still repairs a
// session left open, as before).
class DockGuardLink {
  public:
    // A guard's repair takes a fraction of a second (its dock tools have limits of seconds);
    // a holder beyond this is no guard at work, and Orvane then runs unguarded rather than not
    // at all.
    static constexpr double lockWaitSeconds = 15.0;

    DockGuardLink();
    DockGuardLink(std::filesystem::path lockFile, std::string program);

    // Another Orvane holds the lock: this start must not run a store of its own.
    bool anotherRun() const { return anotherRun_; }
    bool locked() const { return lock_.held(); }

    void startGuard();
    bool guarded() const { return guarded_; }

  private:
    PosixSessionLock lock_;
    std::string program_;
    bool anotherRun_ = false;
    bool guarded_ = false;
};

}  // namespace orvane::platform
