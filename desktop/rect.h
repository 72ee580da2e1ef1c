// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <limits>

#include "platform/rect.h"

namespace orvane {

// Rectangle arithmetic over the platform's rectangle (origin plus size, widths and heights never
// negative). Whether y grows up or down is up to the caller: nothing here cares.
using Rect = platform::Rect;

// What two rectangles that do not meet have in common. It lies at infinity, so it equals only
// itself and is never mistaken for an empty rectangle at a real place.
constexpr Rect nullRect() {
    constexpr double far = std::numeric_limits<double>::infinity();
    return {far, far, 0, 0};
}

constexpr bool isNull(const Rect& r) {
    return r.x == std::numeric_limits<double>::infinity() ||
           r.y == std::numeric_limits<double>::infinity();
}

constexpr bool isEmpty(const Rect& r) {
    return isNull(r) || r.width <= 0 || r.height <= 0;
}

constexpr double minX(const Rect& r) {
    return r.x;
}
constexpr double minY(const Rect& r) {
    return r.y;
}
constexpr double maxX(const Rect& r) {
    return r.x + r.width;
}
constexpr double maxY(const Rect& r) {
    return r.y + r.height;
}

// The part both rectangles cover. Rectangles that only touch share an empty rectangle on the
// common edge; rectangles that do not meet at all share the null rectangle.
constexpr Rect intersection(const Rect& a, const Rect& b) {
    if (isNull(a) || isNull(b))
        return nullRect();
    const double left = std::max(minX(a), minX(b));
    const double right = std::min(maxX(a), maxX(b));
    const double top = std::max(minY(a), minY(b));
    const double bottom = std::min(maxY(a), maxY(b));
    if (right < left || bottom < top)
        return nullRect();
    return {left, top, right - left, bottom - top};
}

}  // namespace orvane
