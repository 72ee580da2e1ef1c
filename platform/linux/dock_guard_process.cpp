// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dock_guard_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <utility>

#include "platform/linux/ini_settings.h"
#include "platform/linux/self_path.h"

// Holds the session lock for this run and starts the guard program that watches it. DockGuardLink
// takes the lock in its constructor, and startGuard() later opens a process descriptor of this
// process and hands it to spawnDockGuard(). No guard is started without the lock, and after a
// successful start further calls do nothing.
extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace orvane::platform {

std::filesystem::path sessionLockPath() {
    return sessionSettingsPath().parent_path() / "session.lock";
}

// An unknown executable path gives an empty string, which spawnDockGuard() refuses.
std::string dockGuardProgram() {
    const std::filesystem::path self = runningExecutable();
    if (self.empty())
        return {};
    return (self.parent_path() / "orvane-dock-guard").string();
}

bool spawnDockGuard(const std::string& program, int watched) {
    if (program.empty() || program.front() != '/' || watched < 0)
        return false;
    // The child carries these actions out in the order they are added. If watched is 7, it is
    // copied to descriptor 3, and the closing step at the end drops 7 along with everything else
    // above 3.
    posix_spawn_file_actions_t actions{};
    ::posix_spawn_file_actions_init(&actions);
    // The duplicate comes first, so a watched descriptor among 0 to 2 is not lost to the null
    // device; a duplicate onto itself clears its close-on-exec flag.
    ::posix_spawn_file_actions_adddup2(&actions, watched, watchedProcessDescriptor);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, watchedProcessDescriptor + 1);

    posix_spawnattr_t attributes{};
    ::posix_spawnattr_init(&attributes);
    // Blocked and ignored signals survive an exec, so both are reset for the guard. SIGKILL and
    // SIGSTOP are left out of the set because their handling cannot be changed.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    std::array<char*, 2> argv{const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawn returns the error number itself, with 0 for success.
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    return spawned == 0;
}

DockGuardLink::DockGuardLink() : DockGuardLink(sessionLockPath(), dockGuardProgram()) {}

DockGuardLink::DockGuardLink(std::filesystem::path lockFile, std::string program)
    : lock_(std::move(lockFile), PosixSessionLock::Role::run), program_(std::move(program)) {
    // When the lock cannot be had, the holder decides: a run makes anotherRun_ true, while any
    // other holder leaves it false and this run goes on without a guard.
    anotherRun_ = !lock_.take(lockWaitSeconds) && lock_.heldByRun();
}

void DockGuardLink::startGuard() {
    if (!lock_.held() || guarded_)
        return;
    // (Called through syscall: glibc 2.36 declares pidfd_open without C linkage.)
    const int self = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
    if (self < 0)
        return;
    // The child has its own duplicate by now, so ours can be closed either way. A failed start
    // leaves guarded_ false, and a later call may try again.
    guarded_ = spawnDockGuard(program_, self);
    ::close(self);
}

}  // namespace orvane::platform
