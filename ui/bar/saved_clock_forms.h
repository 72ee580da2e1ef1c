// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::bar {

// ICU's answer for one locale's clock, written down so that later runs show the clock without
// ICU's date formatting, whose calendar, zone, symbol and number data make megabytes resident.
// Only Gregorian patterns of the fields below are written down, and only after every minute of
// a day and every day of a leap year came out as ICU formats them.
struct SavedClockForms {
    QString hourMinutePattern;
    QString monthDayPattern;
    std::array<QString, 12> months;            // MMM
    std::array<QString, 12> standaloneMonths;  // LLL
    QString am;
    QString pm;
    std::array<QString, 10> digits;

    bool operator==(const SavedClockForms&) const = default;
};

// The pattern filled in from the saved names; nothing when it holds a field other than the
// month (M, L up to three letters), the day (d, dd), the hour (h, H, k, K, one or two), the
// minute (m, mm) and the day period (a up to three letters).
std::optional<QString> formatSaved(const QString& pattern, const SavedClockForms& forms,
                                   const QDateTime& local);

// The cache file's name for the locale under this ICU version; nothing for a locale name that is
// no plain file name.
std::optional<std::string> savedFormsName(const QString& localeName);

std::string serialise(const SavedClockForms& forms, const QString& localeName);
// Nothing for bytes that are not a complete answer for this locale and ICU version.
std::optional<SavedClockForms> parseSavedForms(std::string_view bytes, const QString& localeName);

}  // namespace orvane::bar
