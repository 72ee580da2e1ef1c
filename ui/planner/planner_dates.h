// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include "core/calendar.h"
#include "core/instant.h"

namespace orvane::planner {

// The locale's date in its abbreviated style, "Jan 5, 2026" or "5. Jan. 2026": its long form
// without the weekday and with the month's short name.
QString abbreviatedDateFormat(const QLocale& locale);

// An instant as the planner shows it, with the abbreviated date and the short time of the locale,
// on the wall clock of the calendar's zone. The locale is the default one, which is the system's
// unless the program set another.
QString dateAndTime(Instant instant, const Calendar& calendar, const QLocale& locale = QLocale());

}  // namespace orvane::planner
