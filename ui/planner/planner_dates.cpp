// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/planner/planner_dates.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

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
    const double millis = std::floor(toUnixSeconds(instant) * 1000);
    // Beyond what a date can show (and what qint64 holds) there is nothing to write.
    if (!std::isfinite(millis) || std::abs(millis) > 1e17)
        return QString();
    const QTimeZone zone(QByteArray::fromStdString(calendar.zoneId()));
    const QDateTime at = zone.isValid()
                             ? QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(millis), zone)
                             : QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(millis));
    return locale.toString(at.date(), abbreviatedDateFormat(locale)) + QStringLiteral(", ") +
           locale.toString(at.time(), QLocale::ShortFormat);
}

}  // namespace orvane::planner
