// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/time_text.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace orvane::style {

QString shortTime(const QLocale& locale, const QTime& time) {
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(time, format);
}

QDateTime wallClock(Instant instant, const Calendar& calendar) {
    const auto offset = calendar.utcOffset(instant);
    if (!offset)
        return QDateTime();
    const auto milliseconds = static_cast<qint64>(std::floor(toUnixSeconds(instant) * 1000));
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone(*offset));
}

}  // namespace orvane::style
