// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "desktop/rect.h"

namespace orvane {

// The window keeper's arithmetic, in top-left coordinates: "top" is the smallest y.
struct WindowGeometry {
    WindowGeometry() = delete;

    // The part of screen that bar leaves free: the strip beside a bar that runs along a whole
    // side, or the whole screen when the bar cuts no full strip off it.
    static Rect usableArea(const Rect& screen, const Rect& bar);

    // The frame window should have to clear the bar, or nothing when it should be left alone: it
    // overlaps the bar by at most a point, lies mostly on another screen, or the bar cuts no
    // strip off the screen. The window is never enlarged and moves as little as it can.
    static std::optional<Rect> corrected(const Rect& window, const Rect& screen, const Rect& bar);
};

}  // namespace orvane
