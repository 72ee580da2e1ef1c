// orvane-dock-restore: orvane-dock-guard becomes this program once the run it watched has ended;
// when that run ended without quitting (a crash, SIGKILL), it puts the desktop's dock back. It
// takes no arguments and does nothing when started any other way.

#include <unistd.h>

#include <cstdlib>

#include "desktop/dock_backends.h"
#include "desktop/dock_guard.h"
#include "platform/linux/dock_guard_process.h"
#include "platform/linux/ini_settings.h"
#include "platform/linux/process_runner.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_session_lock.h"

int main() {
    using namespace orvane;
    if (!platform::waitForWatchedProcess())
        return 2;
    ::close(platform::watchedProcessDescriptor);
    platform::PosixSessionLock lock(platform::sessionLockPath());
    platform::IniSettings settings;
    const platform::PosixFiles files = platform::PosixFiles::fromEnvironment();
    platform::ProcessRunner processes;
    // The same backend as the run it watched: the environment is that run's.
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const auto backend = makeDockBackend(desktop == nullptr ? "" : desktop, processes, files);
    closeLeftSession(lock, settings, *backend);
    return 0;
}
