// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

namespace orvane::style {

// A time of day in the locale's short form, without seconds: the C locale's short form has them,
// and Orvane's times are whole minutes or a clock refreshed every few seconds.
QString shortTime(const QLocale& locale, const QTime& time);

}  // namespace orvane::style
