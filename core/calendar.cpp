// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar.h"

#include <date/tz.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "core/zone_rule.h"

namespace orvane {

// A zone of the system's database, whose listed changes the date library reads from its compiled
// file, continued by the file's closing rule (zone files list changes up to some year, 2037 in
// Debian's, or none at all, and leave the years after to that rule); or a rule alone.
struct CalendarZone {
    std::string id;
    const date::time_zone* listed = nullptr;
    std::optional<ZoneRule> rule;

    ZonePeriod period(std::int64_t utc) const {
        if (listed == nullptr)
            return rule->period(utc);
        const date::sys_info info = listed->get_info(date::sys_seconds(std::chrono::seconds(utc)));
        const std::int64_t begin = info.begin.time_since_epoch().count();
        const std::int64_t end = info.end.time_since_epoch().count();
        if (rule && end >= lastListed) {
            ZonePeriod continued = rule->period(utc);
            continued.begin = std::max(continued.begin, begin);
            return continued;
        }
        return {begin, end, static_cast<std::int32_t>(info.offset.count())};
    }

    // The library ends its last listed period here.
    static inline const std::int64_t lastListed =
        date::sys_seconds(date::sys_days(date::year::max() / 1 / 1)).time_since_epoch().count();
};

namespace {

constexpr std::int64_t secondsPerDay = 86'400;
// Far beyond any date a person plans for, and well inside what 64-bit seconds hold.
constexpr double largestSeconds = 8.64e12;
// Offsets stay within a day and two hours of UTC (the widest ever used was under 16 hours).
constexpr std::int64_t widestOffset = 26 * 3600;
constexpr const char* zoneDirectory = "/usr/share/zoneinfo";
constexpr const char* hostZoneFile = "/etc/localtime";

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::optional<double> placeable(Instant instant) {
    const double unix = toUnixSeconds(instant);
    if (!(std::fabs(unix) < largestSeconds))
        return std::nullopt;
    return unix;
}

// The closing rule of a compiled zone file (version 2 and later): its last line.
std::optional<ZoneRule> closingRule(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char head[5] = {};
    if (!in.read(head, sizeof head) || std::string_view(head, 4) != "TZif" || head[4] < '2')
        return std::nullopt;
    constexpr std::streamoff longest = 512;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < longest / 8)
        return std::nullopt;
    const std::streamoff from = std::max<std::streamoff>(0, size - longest);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.seekg(from);
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size())) || tail.back() != '\n')
        return std::nullopt;
    tail.pop_back();
    const std::size_t start = tail.rfind('\n');
    if (start == std::string::npos)
        return std::nullopt;
    return ZoneRule::parse(std::string_view(tail).substr(start + 1));
}

std::shared_ptr<const CalendarZone> listedZone(std::string_view name) {
    if (name.empty())
        return nullptr;
    // The library reports an unknown name, and a file it cannot read, by throwing.
    try {
        const date::time_zone* listed = date::locate_zone(name);
        (void)listed->get_info(date::sys_seconds{});
        auto zone = std::make_shared<CalendarZone>();
        zone->id = std::string(name);
        zone->listed = listed;
        zone->rule = closingRule(std::filesystem::path(zoneDirectory) / listed->name());
        return zone;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<const CalendarZone> ruleZone(std::string_view text) {
    auto rule = ZoneRule::parse(text);
    if (!rule)
        return nullptr;
    auto zone = std::make_shared<CalendarZone>();
    zone->id = rule->text();
    zone->rule = std::move(rule);
    return zone;
}

std::shared_ptr<const CalendarZone> utcZone() {
    static const std::shared_ptr<const CalendarZone> utc = [] {
        auto zone = std::make_shared<CalendarZone>();
        zone->id = "UTC";
        zone->rule = ZoneRule::parse("UTC0");
        return zone;
    }();
    return utc;
}

// The zone name of a path inside the zone directory, as written or once its links are followed.
std::optional<std::string> nameInZoneDirectory(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const fs::path directory(zoneDirectory);
    std::error_code error;
    std::vector<fs::path> candidates{path.lexically_normal()};
    if (fs::is_symlink(path, error)) {
        const fs::path target = fs::read_symlink(path, error);
        if (!error)
            candidates.push_back((path.parent_path() / target).lexically_normal());
    }
    if (fs::path real = fs::canonical(path, error); !error)
        candidates.push_back(std::move(real));
    for (const fs::path& candidate : candidates) {
        fs::path relative = candidate.lexically_relative(directory);
        if (relative.empty() || *relative.begin() == "..")
            continue;
        // The tree's "posix" copy holds the same files as the tree itself.
        if (*relative.begin() == "posix")
            relative = relative.lexically_relative("posix");
        if (listedZone(relative.string()))
            return relative.string();
    }
    return std::nullopt;
}

}  // namespace

Calendar::Calendar(std::shared_ptr<const CalendarZone> zone) : zone_(std::move(zone)) {}

Calendar::Calendar(std::string_view zone) {
    zone_ = listedZone(zone);
    if (!zone_)
        zone_ = ruleZone(zone);
    if (!zone_)
        zone_ = utcZone();
}

std::optional<Calendar> Calendar::fromFile(const std::string& path) {
    if (const auto name = nameInZoneDirectory(path))
        return Calendar(listedZone(*name));
    // A zone file outside the system's database, such as a copy at /etc/localtime: its closing
    // rule is what it says about today and the years ahead.
    if (const auto rule = closingRule(path)) {
        auto zone = std::make_shared<CalendarZone>();
        zone->id = rule->text();
        zone->rule = rule;
        return Calendar(std::move(zone));
    }
    return std::nullopt;
}

Calendar Calendar::forTz(std::optional<std::string_view> tz) {
    if (!tz)
        return fromFile(hostZoneFile).value_or(Calendar(utcZone()));
    std::string_view setting = *tz;
    if (setting.empty())
        return Calendar(utcZone());
    if (setting.front() == ':')
        setting.remove_prefix(1);
    if (setting.empty())
        return fromFile(hostZoneFile).value_or(Calendar(utcZone()));
    if (setting.front() == '/') {
        if (auto calendar = fromFile(std::string(setting)))
            return std::move(*calendar);
    } else {
        if (auto zone = listedZone(setting))
            return Calendar(std::move(zone));
        // A file of the zone directory the library leaves out of its list ("posix/Europe/Paris").
        if (setting.find("..") == std::string_view::npos) {
            if (auto calendar = fromFile(std::string(zoneDirectory) + "/" + std::string(setting)))
                return std::move(*calendar);
        }
    }
    return Calendar(setting);
}

const std::string& Calendar::zoneId() const {
    return zone_->id;
}

std::int32_t Calendar::offsetAt(std::int64_t utc) const {
    return zone_->period(utc).offset;
}

std::int64_t Calendar::resolve(std::int64_t local) const {
    // Every instant that shows this wall time lies within the widest offset of it; walk the
    // periods across that span in order, so the first match is the earliest instant.
    ZonePeriod period = zone_->period(local - widestOffset);
    std::optional<ZonePeriod> previous;
    while (true) {
        const std::int64_t utc = local - period.offset;
        if (period.begin <= utc && utc < period.end)
            return utc;
        // The clock jumped over the wall time at the start of this period: its next valid time.
        if (previous && period.begin + previous->offset <= local &&
            local < period.begin + period.offset)
            return period.begin;
        if (period.end > local + widestOffset ||
            period.end == std::numeric_limits<std::int64_t>::max())
            return utc;
        previous = period;
        period = zone_->period(period.end);
    }
}

std::optional<std::int32_t> Calendar::utcOffset(Instant instant) const {
    const auto unix = placeable(instant);
    if (!unix)
        return std::nullopt;
    return offsetAt(static_cast<std::int64_t>(std::floor(*unix)));
}

int Calendar::minuteOfDay(Instant instant) const {
    const auto unix = placeable(instant);
    if (!unix)
        return -1;
    const double local = *unix + offsetAt(static_cast<std::int64_t>(std::floor(*unix)));
    const double inDay = local - std::floor(local / secondsPerDay) * secondsPerDay;
    return static_cast<int>(inDay / 60);
}

Instant Calendar::minuteStart(Instant instant) const {
    const auto unix = placeable(instant);
    if (!unix)
        return instant;
    const std::int32_t offset = offsetAt(static_cast<std::int64_t>(std::floor(*unix)));
    const double local = *unix + offset;
    return fromUnixSeconds(std::floor(local / 60) * 60 - offset);
}

std::int64_t Calendar::dayNumber(Instant instant) const {
    const auto unix = placeable(instant);
    if (!unix)
        return std::numeric_limits<std::int64_t>::min();
    const double local = *unix + offsetAt(static_cast<std::int64_t>(std::floor(*unix)));
    return static_cast<std::int64_t>(std::floor(local / secondsPerDay));
}

std::optional<Instant> Calendar::startOfDay(Instant instant) const {
    return at(instant, 0, 0);
}

// Whole days of elapsed time, then the wall time put back where a change of offset moved it (by
// less than a day: across a skipped date the day simply follows), a skipped wall time going on to
// the change that skipped it. This is ICU's rule for adding days, kept as the planner has always
// counted them.
std::optional<Instant> Calendar::addDays(Instant instant, int days) const {
    const auto unix = placeable(instant);
    const auto moved = placeable(instant + days * static_cast<double>(secondsPerDay));
    if (!unix || !moved)
        return std::nullopt;
    const auto wallSecond = [this](double at) {
        const double local = at + offsetAt(static_cast<std::int64_t>(std::floor(at)));
        return local - std::floor(local / secondsPerDay) * secondsPerDay;
    };
    const std::int32_t before = offsetAt(static_cast<std::int64_t>(std::floor(*unix)));
    const std::int32_t after = offsetAt(static_cast<std::int64_t>(std::floor(*moved)));
    const double wall = wallSecond(*unix);
    if (before == after || wallSecond(*moved) == wall)
        return fromUnixSeconds(*moved);
    const std::int64_t shift = (before - after) % secondsPerDay;
    double result = *moved + static_cast<double>(shift);
    if (wallSecond(result) != wall) {
        const double base = shift > 0 ? result : *moved;
        const std::int64_t change =
            zone_->period(static_cast<std::int64_t>(std::floor(base))).begin;
        if (change != std::numeric_limits<std::int64_t>::min())
            result = static_cast<double>(change);
    }
    return fromUnixSeconds(result);
}

std::optional<Instant> Calendar::at(Instant day, int hour, int minute) const {
    const auto unix = placeable(day);
    if (!unix)
        return std::nullopt;
    const auto whole = static_cast<std::int64_t>(std::floor(*unix));
    const std::int64_t midnight = floorDiv(whole + offsetAt(whole), secondsPerDay) * secondsPerDay;
    const std::int64_t local = midnight + hour * std::int64_t{3600} + minute * std::int64_t{60};
    if (!(std::fabs(static_cast<double>(local)) < largestSeconds))
        return std::nullopt;
    return fromUnixSeconds(static_cast<double>(resolve(local)));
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
    // only the rare days with a transition pay for resolving each minute.
    if (const auto midnight = wallMinute(day, 0)) {
        const auto start = static_cast<std::int64_t>(std::floor(toUnixSeconds(*midnight)));
        if (zone_->period(start).end > start + 1439 * 60) {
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
    // What the C library would look at: TZ, else where /etc/localtime points. A copied file
    // counts as changed when its time or size does.
    const char* tz = std::getenv("TZ");
    std::string setting;
    if (tz != nullptr) {
        setting = std::string("TZ=") + tz;
    } else {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path target = fs::read_symlink(hostZoneFile, error);
        if (!error) {
            setting = target.string();
        } else {
            const auto written = fs::last_write_time(hostZoneFile, error);
            const auto size = fs::file_size(hostZoneFile, error);
            if (!error)
                setting =
                    std::to_string(written.time_since_epoch().count()) + ":" + std::to_string(size);
        }
    }
    if (!calendar_ || setting != setting_) {
        calendar_ =
            Calendar::forTz(tz != nullptr ? std::optional<std::string_view>(tz) : std::nullopt);
        setting_ = std::move(setting);
    }
    return *calendar_;
}

}  // namespace orvane
