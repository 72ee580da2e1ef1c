// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unicode/uversion.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/instant.h"

U_NAMESPACE_BEGIN
class BasicTimeZone;
class Calendar;
class TimeZone;
U_NAMESPACE_END

namespace orvane {

// The Gregorian calendar in one time zone, as the planner and the tick reason about days and
// minutes. A wall time the clock skips resolves to the next valid time, one it shows twice to
// the first of the two. Not copyable: each instance owns a mutable ICU calendar, used only from
// the main thread.
class Calendar {
  public:
    explicit Calendar(const icu::TimeZone& zone);
    // An IANA zone id such as "Europe/Berlin"; an unknown id gives ICU's "Etc/Unknown" (UTC).
    explicit Calendar(std::string_view zoneId);
    Calendar(const Calendar&) = delete;
    Calendar& operator=(const Calendar&) = delete;
    Calendar(Calendar&&) noexcept;
    Calendar& operator=(Calendar&&) noexcept;
    ~Calendar();

    std::string zoneId() const;

    // hour * 60 + minute on the wall clock; -1 for an instant the calendar cannot place.
    int minuteOfDay(Instant instant) const;
    // The start of the minute that contains the instant; the instant itself when the calendar
    // cannot place it.
    Instant minuteStart(Instant instant) const;
    // Local days since 1970-01-01, for telling days apart.
    std::int64_t dayNumber(Instant instant) const;
    bool sameDay(Instant a, Instant b) const { return dayNumber(a) == dayNumber(b); }

    std::optional<Instant> startOfDay(Instant instant) const;
    // The same wall time days later (or earlier), resolved as above.
    std::optional<Instant> addDays(Instant instant, int days) const;
    // The day of the instant at hour:minute:00, resolved as above.
    std::optional<Instant> at(Instant day, int hour, int minute) const;

    // The instant the clock shows minuteOfDay on the day of the instant, the first when it shows
    // it twice; nothing when the clock skips it that day.
    std::optional<Instant> wallMinute(Instant day, int minuteOfDay) const;
    struct WallMinute {
        int minuteOfDay;
        Instant instant;
    };
    // Appends wallMinute(day, m) for every m from first to last that exists, ascending.
    void wallMinutes(Instant day, int first, int last, std::vector<WallMinute>& out) const;

  private:
    std::optional<double> offsetMillis(double udate) const;

    std::unique_ptr<icu::TimeZone> zone_;
    const icu::BasicTimeZone* transitions_ = nullptr;  // zone_, when it can list its transitions
    std::unique_ptr<icu::Calendar> calendar_;
};

// Where the store gets the user's calendar: the zone may change while the program runs.
class Calendars {
  public:
    virtual ~Calendars() = default;
    virtual const Calendar& current() = 0;
};

// Always the same zone: tests, and tools that pin one.
class PinnedCalendar final : public Calendars {
  public:
    explicit PinnedCalendar(std::string_view zoneId) : calendar_(zoneId) {}
    const Calendar& current() override { return calendar_; }

  private:
    Calendar calendar_;
};

// The system's zone as ICU detects it (TZ, else /etc/localtime), looked up afresh on every call
// so a change of zone takes effect at the next tick; the calendar is rebuilt only when the zone
// changes.
class HostCalendar final : public Calendars {
  public:
    const Calendar& current() override;

  private:
    std::optional<Calendar> calendar_;
    std::string zoneId_;
};

}  // namespace orvane
