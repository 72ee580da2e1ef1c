// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/time_text.h"

#include <QTimeZone>
#include <cmath>

namespace orvane::style {

QString shortTime(const QLocale& locale, const QTime& time) {
    // The short format without its seconds: each run of "s" goes, with a ":" or "." just before
    // it. A loop rather than a regular expression, which would load and compile PCRE2 for the
    // bar's first paint.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    QString kept;
    kept.reserve(format.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u's') {
            kept += format[i];
            continue;
        }
        if (!kept.isEmpty() && (kept.back() == u':' || kept.back() == u'.'))
            kept.chop(1);
        while (i + 1 < format.size() && format[i + 1] == u's')
            ++i;
    }
    return locale.toString(time, kept);
}

QDateTime wallClock(Instant instant, const Calendar& calendar) {
    const auto offset = calendar.utcOffset(instant);
    if (!offset)
        return QDateTime();
    const auto milliseconds = static_cast<qint64>(std::floor(toUnixSeconds(instant) * 1000));
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone(*offset));
}

}  // namespace orvane::style
