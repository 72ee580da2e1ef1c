// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/instant.h"

namespace orvane {

struct CalendarZone;

// The Gregorian calendar in one time zone, as the planner, the tick and the views reason about
// days and minutes. The zone's rules are the system's compiled zone files (/usr/share/zoneinfo),
// the ones the C library reads, or a POSIX TZ rule. A wall time the clock skips resolves to the
// next valid time, one it shows twice to the first of the two.
class Calendar {
  public:
    // A zone name such as "Europe/Berlin", else a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3";
    // anything else is UTC.
    explicit Calendar(std::string_view zone);
    // The zone the C library takes for this value of TZ (nothing: TZ is not set): a zone name or
    // the path of a compiled zone file, else a POSIX rule, else UTC; unset, the file
    // /etc/localtime, else UTC.
    static Calendar forTz(std::optional<std::string_view> tz);

    // The zone's name, the rule it follows when it has none, or "UTC".
    const std::string& zoneId() const;

    // Seconds east of UTC on the wall clock at the instant; nothing where the calendar cannot
    // place it.
    std::optional<std::int32_t> utcOffset(Instant instant) const;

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
    explicit Calendar(std::shared_ptr<const CalendarZone> zone);
    static std::optional<Calendar> fromFile(const std::string& path);
    // The UTC second that shows the local second, resolved as above.
    std::int64_t resolve(std::int64_t local) const;
    std::int32_t offsetAt(std::int64_t utc) const;

    std::shared_ptr<const CalendarZone> zone_;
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

// The system's zone as the C library finds it (TZ, else /etc/localtime), looked up afresh on every
// call so a change of zone takes effect at the next tick; the calendar is rebuilt only when the
// setting changes, and reads the zone files as they are then.
class HostCalendar final : public Calendars {
  public:
    const Calendar& current() override;

  private:
    std::optional<Calendar> calendar_;
    std::string setting_;
};

}  // namespace orvane
