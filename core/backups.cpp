// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/backups.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/save_file.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// Keeps, lists and restores dated copies of the save file. The file names are the only index:
// list() turns them back into dates, and newestReadable() and prune() work from its order. Around
// a save, keep() comes first, while the old file is still there, and discard() undoes it if that
// save fails. restore() goes the other way and proves the backup readable before it touches the
// save file.
constexpr std::string_view backupPrefix = "orvane-";
constexpr std::string_view backupSuffix = ".json";

// The digit test comes first because from_chars() would accept a minus sign. A number too large
// for int fails too.
bool parseNumber(std::string_view text, int& value) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// `month` must be 1 to 12, as it indexes the table; parse() checks that before calling. 2000 is a
// leap year, 1900 is not.
int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

BackupDate BackupDate::fromDayNumber(std::int64_t days) {
    // Howard Hinnant's civil_from_days.
    days += 719468;
    // Years are counted from 1 March, so a leap day falls at the end of one, in eras of 400 years
    // or 146,097 days. Taking off 146,096 first makes the division round down for negative days.
    // Day 0 becomes 719,468, which is era 4 and day 135,080 of it.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. Continuing with day 0: year 369 of the era, day 306 of that
    // year, shifted month 10, hence day 1, month 1, and 369 + 1600 + 1 = 1970, as January and
    // February belong to the next calendar year.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

std::optional<BackupDate> BackupDate::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    BackupDate date;
    if (!parseNumber(text.substr(0, 4), date.year) || !parseNumber(text.substr(5, 2), date.month) ||
        !parseNumber(text.substr(8, 2), date.day)) {
        return std::nullopt;
    }
    // The month is tested before daysInMonth() uses it, so the order of these conditions matters.
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::string BackupDate::text() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

Backups::Backups(platform::Files& files, fs::path saveFile)
    : files_(files), saveFile_(std::move(saveFile)) {}

fs::path Backups::folder() const {
    return saveFile_.parent_path() / folderName;
}

fs::path Backups::pathOf(BackupDate date) const {
    return folder() / (std::string(backupPrefix) + date.text() + std::string(backupSuffix));
}

std::vector<BackupDate> Backups::list() const {
    std::vector<BackupDate> dates;
    for (const std::string& name : files_.list(folder())) {
        const std::string_view view = name;
        // The prefix and suffix cannot overlap in a name that has both, so the length computed
        // below never goes under zero.
        if (!view.starts_with(backupPrefix) || !view.ends_with(backupSuffix))
            continue;
        const auto date = BackupDate::parse(view.substr(
            backupPrefix.size(), view.size() - backupPrefix.size() - backupSuffix.size()));
        // Only the name's own spelling, so that pathOf() leads back to the same file.
        if (date && pathOf(*date).filename() == name)
            dates.push_back(*date);
    }
    // Dates compare by year, month, then day, so this puts the newest first, which
    // newestReadable() and prune() depend on.
    std::sort(dates.begin(), dates.end(), std::greater<>());
    return dates;
}

platform::Result<OrvaneState> Backups::read(const fs::path& path) const {
    auto bytes = files_.readAll(path);
    if (!bytes)
        return bytes.error();
    return SaveFile::decode(bytes.value());
}

std::optional<BackupDate> Backups::newestReadable() const {
    for (const BackupDate date : list()) {
        if (read(date))
            return date;
    }
    return std::nullopt;
}

bool Backups::keep(BackupDate date, const std::optional<platform::FileStamp>& known) {
    const fs::path backup = pathOf(date);
    // An existing backup is never replaced, so later saves on the same day leave the day's first
    // copy alone.
    if (files_.exists(backup) || !files_.exists(saveFile_))
        return false;
    // A matching stamp spares reading and decoding the file again; without `known` the file is
    // always read.
    const bool unchanged = known && files_.stamp(saveFile_) == known;
    if (!unchanged && !read(saveFile_))
        return false;
    return files_.createFolders(folder()) && files_.keepCopy(saveFile_, backup);
}

void Backups::discard(BackupDate date) {
    // Call this only after keep() returned true for the same date; otherwise it would delete a
    // backup made earlier.
    files_.remove(pathOf(date));
    // The folder too, when this made it: a failed save leaves nothing behind.
    if (files_.list(folder()).empty())
        files_.remove(folder());
}

void Backups::prune() {
    // With nine dates, those at index 7 and 8 go; with seven or fewer, nothing does. Files that
    // list() passes over are neither counted nor removed.
    const auto dates = list();
    for (std::size_t index = kept; index < dates.size(); ++index)
        files_.remove(pathOf(dates[index]));
}

fs::path Backups::damagedPath(Instant now, const Calendar& calendar) const {
    const BackupDate day = BackupDate::fromDayNumber(calendar.dayNumber(now));
    // minuteOfDay() gives -1 for an instant it cannot place, which becomes 0 here. 14:05 is minute
    // 845, split below into 845 / 60 = 14 and 845 % 60 = 5.
    const int minute = std::max(calendar.minuteOfDay(now), 0);
    const int second =
        std::clamp(static_cast<int>(std::floor(now - calendar.minuteStart(now))), 0, 59);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "orvane.damaged-%04d%02d%02d-%02d%02d%02d.json", day.year,
                  day.month, day.day, minute / 60, minute % 60, second);
    return saveFile_.parent_path() / buffer;
}

platform::Result<OrvaneState> Backups::restore(BackupDate date, Instant now,
                                               const Calendar& calendar) {
    const fs::path backup = pathOf(date);
    // The bytes decoded here are the same ones written below, so what lands in the save file is
    // exactly what was checked.
    auto bytes = files_.readAll(backup);
    if (!bytes)
        return platform::Error{"the backup of " + date.text() + ": " + bytes.error().description};
    auto state = SaveFile::decode(bytes.value());
    if (!state)
        return platform::Error{"the backup of " + date.text() +
                               " cannot be read: " + state.error().description};

    // Stays empty when there was no save file, which tells the failure path whether anything has
    // to be moved back. The file goes aside without being read, so a sound one is kept as well.
    std::optional<fs::path> damaged;
    if (files_.exists(saveFile_)) {
        damaged = damagedPath(now, calendar);
        // Failing here ends the restore before the write, which would otherwise replace the only
        // copy of that file.
        if (auto moved = files_.moveAside(saveFile_, *damaged); !moved)
            return platform::Error{"the damaged save stays where it is: " +
                                   moved.error().description};
    }
    if (auto written = files_.writeAtomically(saveFile_, bytes.value()); !written) {
        // Back where it was, so the next start offers the same restore; should that fail too,
        // it is safe under its damaged name.
        std::string where;
        if (damaged) {
            where = files_.moveAside(*damaged, saveFile_)
                        ? " (the damaged save is back in its place)"
                        : " (the damaged save is kept as " + damaged->string() + ")";
        }
        return platform::Error{written.error().description + where};
    }
    return std::move(state).value();
}

}  // namespace orvane
