// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX TZ rule reader on arbitrary text: it must never crash or hang, and every rule it
// accepts must give periods that hold their instant, offsets within a day and two hours, and wall
// times that resolve within that reach.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/calendar.h"
#include "core/zone_rule.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_zone_rule: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rule = orvane::ZoneRule::parse(text);
    if (!rule)
        return 0;
    constexpr std::int64_t reach = 26 * 3600;
    for (const std::int64_t utc : {std::int64_t{-5'000'000'000}, std::int64_t{0},
                                   std::int64_t{1'700'000'000}, std::int64_t{1'735'689'599},
                                   std::int64_t{4'102'444'800}, std::int64_t{200'000'000'000}}) {
        const orvane::ZonePeriod period = rule->period(utc);
        if (!(period.begin <= utc && utc < period.end))
            broken("a period that does not hold its instant");
        if (period.offset > reach || period.offset < -reach)
            broken("an offset beyond a day and two hours");
    }
    const orvane::Calendar calendar(text);
    for (const double unix : {0.0, 1'711'846'800.0, 1'729'990'800.0, 4'102'444'800.0}) {
        const orvane::Instant day = orvane::fromUnixSeconds(unix);
        for (int minute = 0; minute < 1440; minute += 7) {
            const auto at = calendar.at(day, minute / 60, minute % 60);
            if (!at || std::abs(orvane::toUnixSeconds(*at) - unix) > 2.0 * 86400 + reach)
                broken("a wall time that resolves out of reach");
        }
    }
    return 0;
}
