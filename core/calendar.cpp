// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar.h"

#include <unicode/basictz.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include <cmath>
#include <limits>

namespace orvane {

namespace {

constexpr double millisPerMinute = 60'000.0;
constexpr double millisPerDay = 86'400'000.0;
// Far beyond any date a person plans for, and well inside what ICU computes reliably.
constexpr double largestMillis = 8.64e15;

double toUDate(Instant instant) {
    return toUnixSeconds(instant) * 1000.0;
}

Instant fromUDate(double udate) {
    return fromUnixSeconds(udate / 1000.0);
}

std::unique_ptr<icu::TimeZone> zoneNamed(std::string_view id) {
    return std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
            icu::StringPiece(id.data(), static_cast<int32_t>(id.size())))));
}

}  // namespace

Calendar::Calendar(const icu::TimeZone& zone) : zone_(zone.clone()) {
    transitions_ = dynamic_cast<const icu::BasicTimeZone*>(zone_.get());
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(*zone_, status);
    if (U_SUCCESS(status)) {
        calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
        calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        calendar_ = std::move(calendar);
    }
}

Calendar::Calendar(std::string_view zoneId) : Calendar(*zoneNamed(zoneId)) {}

Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;
Calendar::~Calendar() = default;

std::string Calendar::zoneId() const {
    icu::UnicodeString id;
    zone_->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

std::optional<double> Calendar::offsetMillis(double udate) const {
    if (!(std::fabs(udate) < largestMillis))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0;
    std::int32_t dst = 0;
    zone_->getOffset(udate, false, raw, dst, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return static_cast<double>(raw) + dst;
}

// Local wall time is UTC plus the zone's offset at that instant, which is how ICU computes its
// fields too; reading it directly spares a full field computation per instant.
int Calendar::minuteOfDay(Instant instant) const {
    const double udate = toUDate(instant);
    const auto offset = offsetMillis(udate);
    if (!offset)
        return -1;
    const double local = udate + *offset;
    const double inDay = local - std::floor(local / millisPerDay) * millisPerDay;
    return static_cast<int>(inDay / millisPerMinute);
}

Instant Calendar::minuteStart(Instant instant) const {
    const double udate = toUDate(instant);
    const auto offset = offsetMillis(udate);
    if (!offset)
        return instant;
    const double local = udate + *offset;
    return fromUDate(std::floor(local / millisPerMinute) * millisPerMinute - *offset);
}

std::int64_t Calendar::dayNumber(Instant instant) const {
    const double udate = toUDate(instant);
    const auto offset = offsetMillis(udate);
    if (!offset)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::floor((udate + *offset) / millisPerDay));
}

std::optional<Instant> Calendar::startOfDay(Instant instant) const {
    return at(instant, 0, 0);
}

std::optional<Instant> Calendar::addDays(Instant instant, int days) const {
    const double udate = toUDate(instant);
    if (!calendar_ || !(std::fabs(udate) < largestMillis))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(udate, status);
    calendar_->add(UCAL_DATE, days, status);
    const double result = calendar_->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromUDate(result);
}

std::optional<Instant> Calendar::at(Instant day, int hour, int minute) const {
    const double udate = toUDate(day);
    if (!calendar_ || !(std::fabs(udate) < largestMillis))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(udate, status);
    calendar_->set(UCAL_HOUR_OF_DAY, hour);
    calendar_->set(UCAL_MINUTE, minute);
    calendar_->set(UCAL_SECOND, 0);
    calendar_->set(UCAL_MILLISECOND, 0);
    const double result = calendar_->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromUDate(result);
}

std::optional<Instant> Calendar::wallMinute(Instant day, int minuteOfDay) const {
    const auto resolved = at(day, minuteOfDay / 60, minuteOfDay % 60);
    // A skipped minute resolves to a later one (or, across a skipped date, another day).
    if (!resolved || !sameDay(*resolved, day) || this->minuteOfDay(*resolved) != minuteOfDay)
        return std::nullopt;
    return resolved;
}

void Calendar::wallMinutes(Instant day, int first, int last, std::vector<WallMinute>& out) const {
    // On a day without a change of offset every minute is the day's midnight plus whole minutes;
    // only the rare days with a transition pay for resolving each minute through the calendar.
    if (const auto midnight = wallMinute(day, 0); midnight && transitions_ != nullptr) {
        icu::TimeZoneTransition next;
        const double start = toUDate(*midnight);
        if (!transitions_->getNextTransition(start, false, next) ||
            next.getTime() > start + 1439 * millisPerMinute) {
            for (int m = first; m <= last; ++m)
                out.push_back({m, *midnight + 60.0 * m});
            return;
        }
    }
    for (int m = first; m <= last; ++m) {
        if (const auto instant = wallMinute(day, m))
            out.push_back({m, *instant});
    }
}

const Calendar& HostCalendar::current() {
    const std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    if (!host) {
        if (!calendar_)
            calendar_.emplace("UTC");
        return *calendar_;
    }
    icu::UnicodeString id;
    host->getID(id);
    std::string text;
    id.toUTF8String(text);
    if (!calendar_ || text != zoneId_) {
        calendar_.emplace(*host);
        zoneId_ = std::move(text);
    }
    return *calendar_;
}

}  // namespace orvane
