#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "core/calendar.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/session_lock.h"

namespace orvane {

// The two things the command line does without a display: list the save file's backups, and put
// one of them in the save file's place.
struct BackupCommand {
    enum class Kind { list, restore };
    Kind kind = Kind::list;
    std::string date;  // restore: the backup's day as YYYY-MM-DD
};

// "--list-backups", or "--restore-backup DATE" / "--restore-backup=DATE", as the only option;
// nothing for any other command line, which starts the program as always.
std::optional<BackupCommand> backupCommand(int argc, const char* const* argv);

// Does it and returns the exit status: 0 done, 1 refused or failed, 2 a date that is no day.
// A restore needs the session lock, so that no running Orvane writes over what it puts in place.
int runBackupCommand(const BackupCommand& command, platform::Files& files, platform::Clock& clock,
                     Calendars& calendars, platform::SessionLock& lock, std::ostream& out,
                     std::ostream& err);

}  // namespace orvane
