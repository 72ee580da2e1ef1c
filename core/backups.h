// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/instant.h"
#include "core/records.h"
#include "platform/files.h"
#include "platform/result.h"

namespace orvane {

// A day of the user's calendar, as a backup is named by it.
struct BackupDate {
    int year = 0;
    int month = 0;
    int day = 0;

    auto operator<=>(const BackupDate&) const = default;

    // The day `days` days after 1970-01-01 (Calendar::dayNumber).
    static BackupDate fromDayNumber(std::int64_t days);
    // "2026-12-20", the form of the file names and of the command line.
    static std::optional<BackupDate> parse(std::string_view text);
    std::string text() const;
};

// The daily backups of the save file: "backups/orvane-YYYY-MM-DD.json" beside it, the newest
// `kept` of them. Each is the save file as it was before the first save of its day, kept only when
// it read without error, so any of them can take the save file's place.
class Backups {
  public:
    static constexpr std::size_t kept = 7;
    static constexpr const char* folderName = "backups";

    Backups(platform::Files& files, std::filesystem::path saveFile);

    std::filesystem::path folder() const;
    std::filesystem::path pathOf(BackupDate date) const;

    // The backups there are, by their names only, newest first.
    std::vector<BackupDate> list() const;
    // The state the backup of `date` holds, or why it cannot be read.
    platform::Result<OrvaneState> read(BackupDate date) const { return read(pathOf(date)); }
    // The newest one that reads without error.
    std::optional<BackupDate> newestReadable() const;

    // Keeps the save file as the backup of `date`, unless that backup is there already or the
    // file is missing or unreadable. A file whose stamp is `known` is taken as read without
    // error; any other is read to find out. True when a backup was made now.
    bool keep(BackupDate date, const std::optional<platform::FileStamp>& known = std::nullopt);
    // Takes back the backup keep() made when the save it was made for failed.
    void discard(BackupDate date);
    // Removes all but the newest `kept`.
    void prune();

    // Where a damaged save file goes aside at `now`: "orvane.damaged-YYYYMMDD-HHMMSS.json", in
    // the user's local time, beside the save file.
    std::filesystem::path damagedPath(Instant now, const Calendar& calendar) const;

    // Puts the backup of `date` in the save file's place: checks that it reads, moves a save file
    // that is there aside to damagedPath() (never over another file), writes the backup's bytes
    // atomically to the save file, and returns the state it holds. The backup itself stays. On
    // failure nothing is lost: the damaged file is at its own name or at the damaged one, the
    // backup untouched, and the error says which step failed.
    platform::Result<OrvaneState> restore(BackupDate date, Instant now, const Calendar& calendar);

  private:
    platform::Result<OrvaneState> read(const std::filesystem::path& path) const;

    platform::Files& files_;
    std::filesystem::path saveFile_;
};

}  // namespace orvane
