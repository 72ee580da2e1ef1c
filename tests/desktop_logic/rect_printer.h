// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "platform/rect.h"

namespace orvane::platform {

// Lets failing expectations show rectangles as numbers.
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

}  // namespace orvane::platform
