// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane::platform {

// A rectangle in global top-left-origin coordinates (y grows downwards), in Qt's
// device-independent pixels.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace orvane::platform
