// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zone_rule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace orvane {

namespace {

// Turns a POSIX TZ text into a ZoneRule and tells, for a UTC second, which offset holds and
// between which two changes. ZoneRule::parse walks the text once with a Reader and keeps both
// offsets as seconds east of UTC, the opposite sign of the text's. ZoneRule::period then has
// transition place the two yearly dates in three neighbouring years, sorts the results and picks
// the pair around the instant. The day counts underneath come from daysFromCivil and
// civilFromDays, which undo each other.
constexpr std::int64_t secondsPerDay = 86'400;

// Rounds down where / rounds toward zero, so times before 1970 fall in the right day: floorDiv(-1,
// 86400) is -1, while -1 / 86400 is 0. b must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool leapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Reads a rule from left to right; every reader leaves the position alone when it fails.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool done() const { return at_ == text_.size(); }
    bool take(char c) {
        if (done() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }
    bool peekDigit() const {
        return !done() && std::isdigit(static_cast<unsigned char>(text_[at_]));
    }

    // "CET", or "<+0530>" quoted; three characters at least.
    bool name() {
        const std::size_t from = at_;
        if (take('<')) {
            while (!done() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                               text_[at_] == '+' || text_[at_] == '-'))
                ++at_;
            // from still points at the '<', hence the 1 taken off: in "<+05>" at_ is 4 here and
            // the count is 3.
            if (at_ - from - 1 >= 3 && take('>'))
                return true;
        } else {
            while (!done() && std::isalpha(static_cast<unsigned char>(text_[at_])))
                ++at_;
            if (at_ - from >= 3)
                return true;
        }
        at_ = from;
        return false;
    }

    bool number(int largest, int& out) {
        const std::size_t from = at_;
        long value = 0;
        // Stopping as soon as value passes largest keeps a long run of digits from overflowing;
        // with largest 24, "250" stops at 25 and is refused.
        while (peekDigit() && value <= largest) {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
        }
        if (at_ == from || value > largest) {
            at_ = from;
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }

    // [+-]hh[:mm[:ss]] in seconds; offsets keep to 24 hours, transition times to 167.
    bool time(int largestHour, std::int32_t& out) {
        const std::size_t from = at_;
        const bool negative = take('-');
        if (!negative)
            take('+');
        int hours = 0, minutes = 0, seconds = 0;
        bool ok = number(largestHour, hours);
        if (ok && take(':')) {
            ok = number(59, minutes);
            if (ok && take(':'))
                ok = number(59, seconds);
        }
        if (!ok) {
            at_ = from;
            return false;
        }
        // The sign covers minutes and seconds too: "-5:30" is -19800, not five hours back and
        // thirty minutes forward.
        out = (negative ? -1 : 1) * (hours * 3600 + minutes * 60 + seconds);
        return true;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// Counts years from March, so that the leap day ends the year and the month lengths follow one
// formula. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080, which
// adds up to day 0.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yoe = year - era * 400;
    const std::int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

CivilDate civilFromDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = floorDiv(days, 146'097);
    const std::int64_t doe = days - era * 146'097;
    // Takes the leap days out before dividing by 365. The last term matters on the era's final day
    // alone: doe 146096 gives 145999 / 365 = 399, where 146000 would give a year 400 that the era
    // does not have.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

std::optional<ZoneRule> ZoneRule::parse(std::string_view text) {
    Reader in(text);
    ZoneRule rule;
    rule.text_ = std::string(text);
    std::int32_t west = 0;
    if (!in.name() || !in.time(24, west))
        return std::nullopt;
    // The text counts hours west of Greenwich as positive, so "CET-1" reads as -3600 and is kept
    // as 3600.
    rule.standard_ = -west;
    if (in.done())
        return rule;
    if (!in.name())
        return std::nullopt;
    rule.hasSummer_ = true;
    rule.summer_ = rule.standard_ + 3600;
    // A failed read leaves the Reader at the comma or the end, so the hour ahead of standard time
    // set above stands.
    if (std::int32_t summerWest = 0; in.time(24, summerWest))
        rule.summer_ = -summerWest;
    if (in.done()) {
        // The C library's fallback when no rules file names the dates: the United States' rules.
        rule.start_ = Date{Date::Kind::monthWeekDay, 0, 2, 3, 7200};
        rule.end_ = Date{Date::Kind::monthWeekDay, 0, 1, 11, 7200};
        return rule;
    }
    const auto date = [&in](Date& out) {
        if (!in.take(','))
            return false;
        if (in.take('J')) {
            out.kind = Date::Kind::julianNoLeap;
            if (!in.number(365, out.day) || out.day < 1)
                return false;
        } else if (in.take('M')) {
            out.kind = Date::Kind::monthWeekDay;
            if (!in.number(12, out.month) || out.month < 1 || !in.take('.') ||
                !in.number(5, out.week) || out.week < 1 || !in.take('.') || !in.number(6, out.day))
                return false;
        } else {
            out.kind = Date::Kind::julianZero;
            if (!in.number(365, out.day))
                return false;
        }
        out.time = 7200;
        // Without a slash two o'clock stands; with one, a readable time must follow.
        return !in.take('/') || in.time(167, out.time);
    };
    if (!date(rule.start_) || !date(rule.end_) || !in.done())
        return std::nullopt;
    return rule;
}

std::int64_t ZoneRule::transition(const Date& date, std::int64_t year, std::int32_t offset) {
    std::int64_t day = daysFromCivil(year, 1, 1);
    switch (date.kind) {
        case Date::Kind::julianNoLeap:
            // This form never counts 29 February, so day 60 is 1 March in every year: 59 days
            // after 1 January in 2023, 60 in 2024.
            day += date.day - 1 + (leapYear(year) && date.day >= 60 ? 1 : 0);
            break;
        case Date::Kind::julianZero:
            day += date.day;
            break;
        case Date::Kind::monthWeekDay: {
            const std::int64_t first = daysFromCivil(year, date.month, 1);
            const std::int64_t next =
                daysFromCivil(date.month == 12 ? year + 1 : year, date.month % 12 + 1, 1);
            const std::int64_t weekdayOfFirst = ((first + 4) % 7 + 7) % 7;  // 1970-01-01: Thursday
            // Goes to the first such weekday, then on by whole weeks. Week 5 means the last one,
            // so a day past the month steps back: for M10.5.0 in 2024, 6 October plus 28 days is 3
            // November, which becomes 27 October.
            day = first + (date.day - weekdayOfFirst + 7) % 7 + 7 * (date.week - 1);
            if (day >= next)
                day -= 7;
            break;
        }
    }
    return day * secondsPerDay + date.time - offset;
}

ZonePeriod ZoneRule::period(std::int64_t utc) const {
    constexpr std::int64_t earliest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t latest = std::numeric_limits<std::int64_t>::max();
    if (!hasSummer_)
        return {earliest, latest, standard_};
    struct Change {
        std::int64_t at;
        std::int32_t offset;  // in force from then on
    };
    // Three years of changes always surround the instant, whatever the hemisphere and however far
    // a transition time reaches into the next day.
    const std::int64_t year = civilFromDays(floorDiv(utc + standard_, secondsPerDay)).year;
    std::array<Change, 6> changes{};
    for (int i = 0; i < 3; ++i) {
        // Each date is read on the clock in force just before it: standard time for the start,
        // summer time for the end.
        changes[2 * i] = {transition(start_, year - 1 + i, standard_), summer_};
        changes[2 * i + 1] = {transition(end_, year - 1 + i, summer_), standard_};
    }
    // Stable: where a year's end meets the next year's start (summer time all year) the start
    // comes last and holds.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.at < b.at; });
    // Finds the first change strictly after utc, so the second of a change already belongs to the
    // period it opens.
    const auto after = std::upper_bound(changes.begin(), changes.end(), utc,
                                        [](std::int64_t t, const Change& c) { return t < c.at; });
    if (after == changes.begin())
        return {earliest, after->at, after->offset == summer_ ? standard_ : summer_};
    const Change& current = *(after - 1);
    return {current.at, after == changes.end() ? latest : after->at, current.offset};
}

}  // namespace orvane
