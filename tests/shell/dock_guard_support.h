// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Finding the dock guard that an Orvane process started.
namespace orvane::testing {

struct ProcessStat {
    std::int64_t parent = 0;
    std::string name;  // the kernel's short name: the first 15 bytes of the program's file name
    char state = '?';
};

inline std::optional<ProcessStat> processStat(std::int64_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return std::nullopt;
    // "pid (name) state ppid ...", where the name may hold spaces and parentheses.
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 > line.size())
        return std::nullopt;
    ProcessStat stat;
    stat.name = line.substr(open + 1, close - open - 1);
    stat.state = line[close + 2];
    stat.parent = std::stoll(line.substr(close + 4));
    return stat;
}

// A process that has not ended: neither gone nor a zombie left for its parent to reap.
inline bool alive(std::int64_t pid) {
    const auto stat = processStat(pid);
    return stat && stat->state != 'Z' && stat->state != 'X';
}

// The children of a process that run orvane-dock-guard.
inline std::vector<std::int64_t> dockGuardsOf(std::int64_t parent) {
    std::vector<std::int64_t> guards;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::int64_t pid = std::stoll(name);
        const auto stat = processStat(pid);
        if (stat && stat->parent == parent && stat->name == std::string("orvane-dock-guard", 15) &&
            alive(pid))
            guards.push_back(pid);
    }
    return guards;
}

}  // namespace orvane::testing
