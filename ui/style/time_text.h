// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include "core/calendar.h"
#include "core/instant.h"

namespace orvane::style {

// A time of day in the locale's short form, without seconds: the C locale's short form has them,
// and Orvane's times are whole minutes or a clock refreshed every few seconds.
QString shortTime(const QLocale& locale, const QTime& time);

// An instant on the wall clock of the calendar's zone, with the offset in force there, so every
// view shows the date and time the planner reasons with. An invalid date-time where the calendar
// cannot place the instant.
QDateTime wallClock(Instant instant, const Calendar& calendar);

}  // namespace orvane::style
