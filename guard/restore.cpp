// SPDX-License-Identifier: GPL-3.0-or-later
// orvane-dock-restore: orvane-dock-guard becomes this program once the run it watched has ended;
// when that run ended without quitting (a crash, SIGKILL), it puts the desktop's dock back. It is
// given no arguments; started any other way it does nothing.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "desktop/dock_backends.h"
#include "desktop/dock_guard.h"
#include "platform/linux/dock_guard_process.h"
#include "platform/linux/ini_settings.h"
#include "platform/linux/process_runner.h"
#include "platform/posix/command_line.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_session_lock.h"

namespace {

constexpr orvane::platform::CommandOption options[] = {orvane::platform::helpOption,
                                                       orvane::platform::versionOption};
constexpr orvane::platform::CommandDescription restoreCommand{
    "orvane-dock-restore",
    "Puts the desktop's dock back once orvane-dock-guard has seen its Orvane run end without "
    "quitting.",
    options};
// The guard links no C++ runtime and so no command-line answers; given options it becomes this
// program under its own name, and is answered as itself.
constexpr std::string_view guardName = "orvane-dock-guard";
constexpr orvane::platform::CommandDescription guardCommand{
    guardName,
    "Puts the desktop's dock back when the Orvane run that started it ends without quitting.",
    options};

}  // namespace

int main(int argc, char** argv) {
    using namespace orvane;
    const bool asGuard = argc > 0 && std::string_view(argv[0]) == guardName;
    const platform::CommandLine line = platform::parseCommandLine(options, argc, argv);
    if (const auto status = platform::answerCommandLine(asGuard ? guardCommand : restoreCommand,
                                                        line, std::cout, std::cerr))
        return *status;
    if (asGuard)
        return 2;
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
