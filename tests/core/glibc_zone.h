// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/core/wall_time.h"

namespace orvane::testing {

// The C library's reading of a zone, as the independent judge of the calendar: it reads the same
// compiled zone files (and POSIX rules) with its own code. Each question runs in a child process
// with TZ set there, so this process's zone is never touched.
struct GlibcRange {
    std::int64_t from;  // UTC seconds, inclusive
    std::int64_t to;    // exclusive
    std::int64_t step;
};

// Runs produce(out) in a child process with TZ set and hands back the values it wrote.
template <class Value, class Produce>
std::vector<Value> inZone(const std::string& tz, std::size_t count, Produce produce) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::setenv("TZ", tz.c_str(), 1);
        ::tzset();
        std::vector<Value> out;
        out.reserve(count);
        produce(out);
        const char* bytes = reinterpret_cast<const char*>(out.data());
        std::size_t left = out.size() * sizeof(Value);
        while (left > 0) {
            const ssize_t written = ::write(pipeEnds[1], bytes, left);
            if (written <= 0)
                ::_exit(1);
            bytes += written;
            left -= static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::vector<Value> values(count);
    char* bytes = reinterpret_cast<char*>(values.data());
    std::size_t left = count * sizeof(Value);
    while (left > 0) {
        const ssize_t got = ::read(pipeEnds[0], bytes, left);
        if (got <= 0)
            break;
        bytes += got;
        left -= static_cast<std::size_t>(got);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (left != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the C library's child failed for " + tz);
    return values;
}

// The UTC offset localtime_r gives at every step of every range, in order.
inline std::vector<std::int32_t> glibcOffsets(const std::string& tz,
                                              const std::vector<GlibcRange>& ranges) {
    std::size_t count = 0;
    for (const GlibcRange& range : ranges)
        count += static_cast<std::size_t>((range.to - range.from + range.step - 1) / range.step);
    return inZone<std::int32_t>(tz, count, [&ranges](std::vector<std::int32_t>& out) {
        for (const GlibcRange& range : ranges) {
            for (std::int64_t t = range.from; t < range.to; t += range.step) {
                const time_t at = static_cast<time_t>(t);
                tm local{};
                ::localtime_r(&at, &local);
                const std::int64_t wall =
                    daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                  static_cast<unsigned>(local.tm_mday)) *
                        86400 +
                    local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
                out.push_back(static_cast<std::int32_t>(wall - t));
            }
        }
    });
}

// mktime's instant for a wall time that exists once.
inline std::int64_t glibcMktime(const std::string& tz, int year, int month, int day, int hour,
                                int minute) {
    return inZone<std::int64_t>(tz, 1, [&](std::vector<std::int64_t>& out) {
        tm wall{};
        wall.tm_year = year - 1900;
        wall.tm_mon = month - 1;
        wall.tm_mday = day;
        wall.tm_hour = hour;
        wall.tm_min = minute;
        wall.tm_isdst = -1;
        out.push_back(::mktime(&wall));
    })[0];
}

// A test case's name made of a zone or a rule: letters and digits, the rest underscores.
inline std::string zoneCaseName(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return text;
}

}  // namespace orvane::testing
