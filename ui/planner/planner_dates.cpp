// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/planner/planner_dates.h"

#include <QDateTime>
#include <QRegularExpression>

#include "ui/style/time_text.h"

namespace orvane::planner {

QString abbreviatedDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The weekday with what separates it from the rest, wherever the locale puts it.
    static const QRegularExpression weekday(QStringLiteral("^dddd[,.]?\\s*|[,.]?\\s*dddd$|dddd"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    format = format.trimmed();
    return format.isEmpty() ? locale.dateFormat(QLocale::ShortFormat) : format;
}

QString dateAndTime(Instant instant, const Calendar& calendar, const QLocale& locale) {
    const QDateTime at = style::wallClock(instant, calendar);
    // Beyond what the calendar can place there is nothing to write.
    if (!at.isValid())
        return QString();
    return locale.toString(at.date(), abbreviatedDateFormat(locale)) + QStringLiteral(", ") +
           locale.toString(at.time(), QLocale::ShortFormat);
}

}  // namespace orvane::planner
