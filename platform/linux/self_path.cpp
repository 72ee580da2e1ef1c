// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/self_path.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace orvane::platform {

std::string runningExecutable() {
    std::array<char, 4096> target{};
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size() || target[0] != '/')
        return {};
    std::string path(target.data(), static_cast<std::size_t>(length));
    // The kernel marks a replaced or removed executable so; the file now at the path is the
    // program's new version.
    constexpr std::string_view deleted = " (deleted)";
    std::error_code ignored;
    if (path.ends_with(deleted) && !std::filesystem::exists(path, ignored))
        path.resize(path.size() - deleted.size());
    return path;
}

}  // namespace orvane::platform
