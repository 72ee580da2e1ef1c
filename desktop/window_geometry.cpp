// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvane {

Rect WindowGeometry::usableArea(const Rect& screen, const Rect& bar) {
    const Rect& s = screen;
    const Rect m = intersection(s, bar);
    // A bar that is off the screen or only touches it takes nothing away; corrected() reads the
    // unchanged screen as nothing to do.
    if (isEmpty(m))
        return s;
    if (m.width >= s.width - 1) {
        // A full-width bar within 2 points of the top edge counts as a top bar; any other is
        // treated as a bottom bar, and only the part above it stays usable.
        if (std::abs(minY(m) - minY(s)) < 2)
            return {minX(s), maxY(m), s.width, std::max(0.0, maxY(s) - maxY(m))};
        return {minX(s), minY(s), s.width, std::max(0.0, minY(m) - minY(s))};
    }
    if (m.height >= s.height - 1) {
        if (std::abs(minX(m) - minX(s)) < 2)
            return {maxX(m), minY(s), std::max(0.0, maxX(s) - maxX(m)), s.height};
        return {minX(s), minY(s), std::max(0.0, minX(m) - minX(s)), s.height};
    }
    return s;
}

std::optional<Rect> WindowGeometry::corrected(const Rect& window, const Rect& screen,
                                              const Rect& bar) {
    const Rect& w = window;
    const Rect overlap = intersection(w, bar);
    if (isNull(overlap) || overlap.width <= 1 || overlap.height <= 1 || w.width <= 0 ||
        w.height <= 0)
        return std::nullopt;

    const Rect onScreen = intersection(w, screen);
    // At least half the window's area must be on this screen, otherwise it is left alone.
    if (isNull(onScreen) || onScreen.width * onScreen.height < 0.5 * w.width * w.height)
        return std::nullopt;

    const Rect a = usableArea(screen, bar);
    if (a.width <= 0 || a.height <= 0 || a == screen)
        return std::nullopt;

    const double width = std::min(a.width, w.width);
    const double height = std::min(a.height, w.height);
    // The size was capped first, so the far limit never falls before the near one. With an area of
    // y 0 to 1026, a window at y 500, height 600, moves to y 426.
    const double x = std::min(maxX(a) - width, std::max(minX(w), minX(a)));
    const double y = std::min(maxY(a) - height, std::max(minY(w), minY(a)));
    return Rect{x, y, width, height};
}

}  // namespace orvane
