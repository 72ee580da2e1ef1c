// SPDX-License-Identifier: GPL-3.0-or-later
// The C library alone: the dock guard links nothing else.
#include <unistd.h>

#include <cstring>

#include "platform/linux/self_path.h"

namespace orvane::platform {

bool runningExecutable(char* path, std::size_t size) {
    if (size == 0)
        return false;
    const ssize_t length = ::readlink("/proc/self/exe", path, size);
    if (length <= 0 || static_cast<std::size_t>(length) >= size || path[0] != '/') {
        path[0] = '\0';
        return false;
    }
    path[length] = '\0';
    // The kernel marks a replaced or removed executable so; the file now at the path is the
    // program's new version.
    constexpr char deleted[] = " (deleted)";
    constexpr std::size_t mark = sizeof deleted - 1;
    const auto kept = static_cast<std::size_t>(length);
    if (kept > mark && std::strcmp(path + kept - mark, deleted) == 0 && ::access(path, F_OK) != 0)
        path[kept - mark] = '\0';
    return true;
}

}  // namespace orvane::platform
