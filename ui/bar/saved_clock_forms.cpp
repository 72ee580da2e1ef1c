// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bar/saved_clock_forms.h"

#include <unicode/uversion.h>

#include <QStringList>
#include <span>

namespace orvane::bar {

namespace {

// Keeps one locale's clock patterns, names and digits as nine lines of text, and fills a pattern
// from them without ICU's formatter. serialise and parseSavedForms mirror each other line by line,
// so a change of order or key in one needs the same change in the other. Parsing first demands
// that this header, the loaded ICU's version and the locale match. It ends by running formatSaved
// over both patterns, so forms it returns never hold a field that cannot be filled.
constexpr std::string_view header = "orvane-clock-forms 1";

// The ICU that answered, as loaded: its data may change with it.
QString icuLine() {
    UVersionInfo version;
    // Asks the library loaded at run time, whereas the file name in savedFormsName carries the
    // version compiled against. The two may differ, and this line catches it.
    u_getVersion(version);
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, text);
    return QStringLiteral("icu ") + QString::fromLatin1(text);
}

// ASCII letters only: those are what a date pattern reserves for fields. Other letters, such as a
// month sign in Chinese, pass through as text.
bool isPatternLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Nothing for a field the saved names cannot fill.
std::optional<QString> field(QChar letter, qsizetype width, const SavedClockForms& forms,
                             const QDateTime& local) {
    // Writes one or two places and refuses wider fields. A 5 gives "5" at width 1 and "05" at
    // width 2, in the locale's own digits.
    const auto number = [&](int value) -> std::optional<QString> {
        if (width > 2)
            return std::nullopt;
        QString text;
        if (width == 2 && value < 10)
            text += forms.digits[0];
        // QString::number writes ASCII digits, so each one's value is a valid index into the ten
        // saved digits.
        for (const QChar digit : QString::number(value))
            text += forms.digits[static_cast<std::size_t>(digit.digitValue())];
        return text;
    };
    const int hour = local.time().hour();
    // Needs a valid date: Qt counts months from 1 and gives 0 for an invalid one, which would be
    // no index.
    const auto month = static_cast<std::size_t>(local.date().month() - 1);
    switch (letter.unicode()) {
        case u'M':
        case u'L':
            // Three letters mean the short name, one or two the number; number() turns away four
            // and more.
            if (width == 3)
                return letter == u'M' ? forms.months[month] : forms.standaloneMonths[month];
            return number(local.date().month());
        case u'd':
            return number(local.date().day());
        case u'h':
            // The four hour letters differ at the edges. Midnight is 12 with h, 0 with H and K,
            // and 24 with k; noon is 12 with h, H and k, but 0 with K.
            return number(hour % 12 == 0 ? 12 : hour % 12);
        case u'H':
            return number(hour);
        case u'K':
            return number(hour % 12);
        case u'k':
            return number(hour == 0 ? 24 : hour);
        case u'm':
            return number(local.time().minute());
        case u'a':
            if (width > 3)
                return std::nullopt;
            return hour < 12 ? forms.am : forms.pm;
        default:
            return std::nullopt;
    }
}

// A tab parts the names, so a name must not hold one: split would count it as two and refuse the
// line.
QString joined(std::span<const QString> names) {
    return QStringList(names.begin(), names.end()).join(u'\t');
}

// Demands exactly as many parts as the array has places, and leaves the array untouched otherwise.
// Empty parts count.
template <std::size_t count>
bool split(const QString& text, std::array<QString, count>& names) {
    const QStringList parts = text.split(u'\t');
    if (parts.size() != static_cast<qsizetype>(count))
        return false;
    for (std::size_t index = 0; index < count; ++index)
        names[index] = parts[static_cast<qsizetype>(index)];
    return true;
}

}  // namespace

// Walks the pattern by runs: "h:mm a" at 13:05 gives "1", ":", "05", a space and the afternoon
// text. One field that cannot be filled voids the whole result, so no half-filled clock text comes
// out.
std::optional<QString> formatSaved(const QString& pattern, const SavedClockForms& forms,
                                   const QDateTime& local) {
    QString text;
    for (qsizetype index = 0; index < pattern.size();) {
        const QChar c = pattern[index];
        if (c == u'\'') {
            // '' is a quote; text between quotes stands as it is.
            if (index + 1 < pattern.size() && pattern[index + 1] == u'\'') {
                text += u'\'';
                index += 2;
                continue;
            }
            // Inside quotes a doubled quote is a literal one: "H 'o''clock'" at nine gives "9
            // o'clock".
            for (++index; index < pattern.size(); ++index) {
                if (pattern[index] != u'\'') {
                    text += pattern[index];
                } else if (index + 1 < pattern.size() && pattern[index + 1] == u'\'') {
                    text += u'\'';
                    ++index;
                } else {
                    break;
                }
            }
            // Steps over the closing quote. If there was none, the index lands past the end and
            // the outer loop stops.
            ++index;
            continue;
        }
        if (!isPatternLetter(c)) {
            text += c;
            ++index;
            continue;
        }
        // A run of one letter is a single field, and its length picks the form: "mm" is one field
        // of width 2.
        qsizetype width = 1;
        while (index + width < pattern.size() && pattern[index + width] == c)
            ++width;
        const auto value = field(c, width, forms, local);
        if (!value)
            return std::nullopt;
        text += *value;
        index += width;
    }
    return text;
}

// Letters, digits, underscore and hyphen are all that pass, so the name can hold no path separator
// or dot. "de_DE" is accepted, "de/DE" is not.
std::optional<std::string> savedFormsName(const QString& localeName) {
    if (localeName.isEmpty())
        return std::nullopt;
    for (const QChar c : localeName)
        if (!(isPatternLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-'))
            return std::nullopt;
    return "clock-forms-icu" U_ICU_VERSION "-" + localeName.toStdString();
}

std::string serialise(const SavedClockForms& forms, const QString& localeName) {
    const QStringList lines{
        QString::fromUtf8(header),
        icuLine(),
        QStringLiteral("locale ") + localeName,
        QStringLiteral("hourMinute ") + forms.hourMinutePattern,
        QStringLiteral("monthDay ") + forms.monthDayPattern,
        QStringLiteral("months ") + joined(forms.months),
        QStringLiteral("standaloneMonths ") + joined(forms.standaloneMonths),
        QStringLiteral("dayPeriods ") + forms.am + u'\t' + forms.pm,
        QStringLiteral("digits ") + joined(forms.digits),
    };
    // The closing newline marks a complete file; parseSavedForms refuses text without it.
    return (lines.join(u'\n') + u'\n').toStdString();
}

std::optional<SavedClockForms> parseSavedForms(std::string_view bytes, const QString& localeName) {
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!text.endsWith(u'\n'))
        return std::nullopt;
    QStringList lines = text.split(u'\n');
    // Splitting after the closing newline leaves an empty last part, so nine lines arrive as ten.
    lines.removeLast();
    // The count comes first: it keeps every index used below in range, and catches a file cut off
    // exactly at a line's end.
    if (lines.size() != 9 || lines[0] != QString::fromUtf8(header) || lines[1] != icuLine() ||
        lines[2] != QStringLiteral("locale ") + localeName)
        return std::nullopt;
    // The space after the key must be there, so a longer key that merely starts the same is
    // refused. The value may be empty; callers that mind check for it.
    const auto value = [&lines](qsizetype index, QStringView key) -> std::optional<QString> {
        const QString& line = lines[index];
        if (!line.startsWith(key) || line.size() <= key.size() || line[key.size()] != u' ')
            return std::nullopt;
        return line.mid(key.size() + 1);
    };
    SavedClockForms forms;
    const auto hourMinute = value(3, u"hourMinute");
    const auto monthDay = value(4, u"monthDay");
    const auto months = value(5, u"months");
    const auto standalone = value(6, u"standaloneMonths");
    const auto periods = value(7, u"dayPeriods");
    const auto digits = value(8, u"digits");
    std::array<QString, 2> dayPeriods;
    // The order matters: each optional is tested before any is dereferenced.
    if (!hourMinute || !monthDay || !months || !standalone || !periods || !digits ||
        hourMinute->isEmpty() || monthDay->isEmpty() || !split(*months, forms.months) ||
        !split(*standalone, forms.standaloneMonths) || !split(*periods, dayPeriods) ||
        !split(*digits, forms.digits))
        return std::nullopt;
    // An empty digit would silently drop a place from a number, turning 10 into 1.
    for (const QString& digit : forms.digits)
        if (digit.isEmpty())
            return std::nullopt;
    forms.hourMinutePattern = *hourMinute;
    forms.monthDayPattern = *monthDay;
    forms.am = dayPeriods[0];
    forms.pm = dayPeriods[1];
    // Both patterns must be ones the saved names can fill.
    const QDateTime probe(QDate(2024, 1, 1), QTime(0, 0));
    if (!formatSaved(forms.hourMinutePattern, forms, probe) ||
        !formatSaved(forms.monthDayPattern, forms, probe))
        return std::nullopt;
    return forms;
}

}  // namespace orvane::bar
