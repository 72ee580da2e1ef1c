// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "desktop/rect.h"
#include "platform/screens.h"

namespace orvane {

// Where the bar goes, and what the window keeper is told about it.
//
// The layout rules are written for a screen whose origin is at the bottom left with y growing
// upwards; Qt and the window manager use the top left with y growing downwards. The two meet in
// FlippedSpace and nowhere else: callers hand in the platform's top-left rectangles and get
// top-left rectangles back.

inline constexpr double barThickness = 54;

// Mirrors y about the primary screen's bottom edge, which turns top-left rectangles into
// bottom-left ones with that edge at y = 0, and back again: the mirror is its own inverse. x is
// unchanged, so a primary screen that does not start at the desktop's left keeps its x.
class FlippedSpace {
  public:
    explicit FlippedSpace(const Rect& primaryFrame) : axis_(maxY(primaryFrame)) {}

    Rect flip(const Rect& r) const { return {r.x, axis_ - maxY(r), r.width, r.height}; }

  private:
    double axis_;
};

// The bar's rectangle for an edge, in bottom-left coordinates. "Top", "Left" and "Right" are
// compared exactly; every other text, "Bottom" included, puts the bar at the bottom of the frame
// (the frame, not the visible frame: the hidden dock's place).
Rect barFrameBottomLeft(std::string_view edge, const Rect& frame, const Rect& visibleFrame);

// The same rectangle in top-left coordinates, from the primary screen's top-left frames.
Rect barFrame(std::string_view edge, const platform::ScreenFrames& screen);

// What the window keeper works with each tick, in global top-left coordinates (those that window
// control uses too).
struct BarArea {
    Rect screen;  // the whole screen less the strip above the visible frame (the top panels)
    Rect bar;     // the panel's current frame
    bool guard = false;

    friend bool operator==(const BarArea&, const BarArea&) = default;
};

BarArea barArea(const platform::ScreenFrames& screen, const Rect& panelFrame, bool guard);

}  // namespace orvane
