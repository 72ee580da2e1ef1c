// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/self_path.h"

#include <array>

namespace orvane::platform {

// Wraps the buffer form in a string; a path too long for 4096 bytes with its terminator comes back
// empty.
std::string runningExecutable() {
    std::array<char, 4096> path{};
    return runningExecutable(path.data(), path.size()) ? std::string(path.data()) : std::string();
}

}  // namespace orvane::platform
