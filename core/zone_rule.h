// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Seconds since 1970-01-01 00:00 UTC, and the stretch of them in which a zone keeps one offset.
struct ZonePeriod {
    std::int64_t begin;   // the first second of the period
    std::int64_t end;     // the first second after it
    std::int32_t offset;  // seconds east of UTC
};

// A zone given as a POSIX TZ rule, "CET-1CEST,M3.5.0,M10.5.0/3" or "<+0530>-5:30": what TZ may
// hold and what a compiled zone file keeps, as its last line, for the years after its last listed
// change. Transition times may be negative or past 24 hours, as zone files write them
// ("<-02>2<-01>,M3.5.0/-1,M10.5.0/0").
class ZoneRule {
  public:
    // Nothing for a text that is not such a rule. A summer time without dates of its own starts
    // and ends as in the United States, as the C library does without a rules file.
    static std::optional<ZoneRule> parse(std::string_view text);

    ZonePeriod period(std::int64_t utc) const;
    // The rule as written.
    const std::string& text() const { return text_; }

  private:
    struct Date {
        enum class Kind { julianNoLeap, julianZero, monthWeekDay } kind = Kind::monthWeekDay;
        int day = 0;  // J1..J365, 0..365, or the weekday 0..6 (Sunday first)
        int week = 0;
        int month = 0;
        std::int32_t time = 7200;  // local seconds after the day's midnight
    };

    // The UTC second the date's time falls on in the year, read on a wall clock at offset.
    static std::int64_t transition(const Date& date, std::int64_t year, std::int32_t offset);

    std::string text_;
    std::int32_t standard_ = 0;
    std::int32_t summer_ = 0;
    bool hasSummer_ = false;
    Date start_;
    Date end_;
};

// Days since 1970-01-01 of a Gregorian date, and the other way round (Howard Hinnant's
// algorithms), for any day the 64-bit seconds of ZonePeriod can name.
std::int64_t daysFromCivil(std::int64_t year, int month, int day);
struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};
CivilDate civilFromDays(std::int64_t days);

}  // namespace orvane
