// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace orvane::platform {

// The absolute path of the running program's executable; empty when the system does not say.
// An executable replaced on disk while it runs (a package upgrade) still gives its path.
std::string runningExecutable();

// The same into `path`, terminated; false (and an empty text) when the system does not say or
// the path does not fit. Needs nothing but the C library.
bool runningExecutable(char* path, std::size_t size);

}  // namespace orvane::platform
