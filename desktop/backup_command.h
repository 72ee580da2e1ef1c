// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "core/calendar.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/posix/command_line.h"
#include "platform/session_lock.h"

namespace orvane {

// The two things the command line does without a display: list the save file's backups, and put
// one of them in the save file's place.
struct BackupCommand {
    enum class Kind { list, restore };
    Kind kind = Kind::list;
    std::string date;  // restore: the backup's day as YYYY-MM-DD
};

inline constexpr platform::CommandOption listBackupsOption{
    "list-backups", '\0', "", "list the save file's daily backups and exit"};
inline constexpr platform::CommandOption restoreBackupOption{
    "restore-backup", '\0', "DATE",
    "put the backup of DATE (YYYY-MM-DD) in the save file's place and exit"};

// What the command line asks of the backups, if anything.
std::optional<BackupCommand> backupCommand(const platform::CommandLine& line);

// Does it and returns the exit status: 0 done, 1 refused or failed, 2 a date that is no day.
// A restore needs the session lock, so that no running Orvane writes over what it puts in place.
int runBackupCommand(const BackupCommand& command, platform::Files& files, platform::Clock& clock,
                     Calendars& calendars, platform::SessionLock& lock, std::ostream& out,
                     std::ostream& err);

}  // namespace orvane
