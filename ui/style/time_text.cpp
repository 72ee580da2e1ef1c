// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/time_text.h"

#include <QRegularExpression>

namespace orvane::style {

QString shortTime(const QLocale& locale, const QTime& time) {
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(time, format);
}

}  // namespace orvane::style
