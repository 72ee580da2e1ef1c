// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/backup_command.h"

#include <utility>

#include "core/backups.h"
#include "core/store.h"

namespace orvane {

namespace {

// Handles the backup options of the command line: backupCommand turns the parsed line into a
// command, and runBackupCommand lists the backups through listBackups or puts one in the save
// file's place. Listing reads each backup to flag those that fail to decode, yet still returns 0.
int listBackups(const Backups& backups, std::ostream& out) {
    const auto dates = backups.list();
    if (dates.empty()) {
        out << "No backups in " << backups.folder().string() << ".\n";
        return 0;
    }
    for (const BackupDate date : dates) {
        out << date.text() << "  " << backups.pathOf(date).string();
        if (const auto decoded = backups.read(date); !decoded)
            out << "  (cannot be read: " << decoded.error().description << ")";
        out << '\n';
    }
    return 0;
}

}  // namespace

std::optional<BackupCommand> backupCommand(const platform::CommandLine& line) {
    // Asked first, so a restore wins when both options are given.
    if (auto date = line.value(restoreBackupOption.name))
        return BackupCommand{BackupCommand::Kind::restore, std::move(*date)};
    if (line.has(listBackupsOption.name))
        return BackupCommand{BackupCommand::Kind::list, {}};
    return std::nullopt;
}

int runBackupCommand(const BackupCommand& command, platform::Files& files, platform::Clock& clock,
                     Calendars& calendars, platform::SessionLock& lock, std::ostream& out,
                     std::ostream& err) {
    const auto saveFile = OrvaneStore::savePath(files);
    Backups backups(files, saveFile);
    if (command.kind == BackupCommand::Kind::list)
        return listBackups(backups, out);

    const auto date = BackupDate::parse(command.date);
    if (!date) {
        err << "orvane: '" << command.date << "' is not a day of the form YYYY-MM-DD\n";
        return 2;
    }
    // Comes after the date check, so a malformed date returns 2 whether or not the lock is free.
    // Listing returns earlier and needs no lock.
    if (!lock.tryTake()) {
        err << "orvane: Orvane is running. Quit it first, or use the button in its settings "
               "window.\n";
        return 1;
    }
    // Must be asked before the restore, which puts a file at this path even where there was none.
    const bool hadFile = files.exists(saveFile);
    const auto now = clock.now();
    const Calendar& calendar = calendars.current();
    // Uses the same now and calendar as the restore below, since a second look at the clock could
    // give another time.
    const auto damaged = backups.damagedPath(now, calendar);
    auto restored = backups.restore(*date, now, calendar);
    if (!restored) {
        err << "orvane: " << OrvaneStore::restoreFailurePrefix << restored.error().description
            << '\n';
        return 1;
    }
    out << "Restored the save from " << date->text() << " to " << saveFile.string() << ".\n";
    if (hadFile)
        out << "The save file it replaced is kept as " << damaged.string() << ".\n";
    return 0;
}

}  // namespace orvane
