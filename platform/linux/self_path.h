// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orvane::platform {

// The absolute path of the running program's executable; empty when the system does not say.
// An executable replaced on disk while it runs (a package upgrade) still gives its path.
std::string runningExecutable();

}  // namespace orvane::platform
