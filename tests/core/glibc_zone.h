#pragma once

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

// The UTC offset localtime_r gives at every step of every range, in order.
inline std::vector<std::int32_t> glibcOffsets(const std::string& tz,
                                              const std::vector<GlibcRange>& ranges) {
    std::size_t count = 0;
    for (const GlibcRange& range : ranges)
        count += static_cast<std::size_t>((range.to - range.from + range.step - 1) / range.step);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::setenv("TZ", tz.c_str(), 1);
        ::tzset();
        std::vector<std::int32_t> out;
        out.reserve(count);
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
        const char* bytes = reinterpret_cast<const char*>(out.data());
        std::size_t left = out.size() * sizeof(std::int32_t);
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
    std::vector<std::int32_t> offsets(count);
    char* bytes = reinterpret_cast<char*>(offsets.data());
    std::size_t left = count * sizeof(std::int32_t);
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
    return offsets;
}

// mktime's instant for a wall time that exists once.
inline std::int64_t glibcMktime(const std::string& tz, int year, int month, int day, int hour,
                                int minute) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::setenv("TZ", tz.c_str(), 1);
        ::tzset();
        tm wall{};
        wall.tm_year = year - 1900;
        wall.tm_mon = month - 1;
        wall.tm_mday = day;
        wall.tm_hour = hour;
        wall.tm_min = minute;
        wall.tm_isdst = -1;
        const std::int64_t at = ::mktime(&wall);
        const bool written = ::write(pipeEnds[1], &at, sizeof at) == sizeof at;
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::int64_t at = 0;
    const bool got = ::read(pipeEnds[0], &at, sizeof at) == sizeof at;
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the C library's child failed for " + tz);
    return at;
}

}  // namespace orvane::testing
