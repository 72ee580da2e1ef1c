// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/placement.h"

namespace orvane {

Rect barFrameBottomLeft(std::string_view edge, const Rect& frame, const Rect& visibleFrame) {
    // In bottom-left coordinates maxY is the upper edge, so a top or side bar starts below any top
    // panel.
    const double top = maxY(visibleFrame);
    if (edge == "Top")
        return {minX(frame), top - barThickness, frame.width, barThickness};
    if (edge == "Left")
        return {minX(frame), minY(frame), barThickness, top - minY(frame)};
    if (edge == "Right")
        return {maxX(frame) - barThickness, minY(frame), barThickness, top - minY(frame)};
    return {minX(frame), minY(frame), frame.width, barThickness};
}

Rect barFrame(std::string_view edge, const platform::ScreenFrames& screen) {
    const FlippedSpace space(screen.frame);
    // One axis serves both directions: on a 1920 by 1080 screen at the origin, the bottom bar
    // spans y 0 to 54 flipped and comes back as y 1026.
    return space.flip(
        barFrameBottomLeft(edge, space.flip(screen.frame), space.flip(screen.visibleFrame)));
}

BarArea barArea(const platform::ScreenFrames& screen, const Rect& panelFrame, bool guard) {
    const FlippedSpace space(screen.frame);
    const Rect frame = space.flip(screen.frame);
    const Rect visible = space.flip(screen.visibleFrame);
    // Only the top is trimmed. With a 30 point top panel on a 1080 high screen, the result is y
    // 30, height 1050.
    const Rect usable{minX(frame), minY(frame), frame.width, maxY(visible) - minY(frame)};
    return {space.flip(usable), panelFrame, guard};
}

}  // namespace orvane
