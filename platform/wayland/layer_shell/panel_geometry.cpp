// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/layer_shell/panel_geometry.h"

#include <algorithm>

namespace orvane::platform::wayland {

LayerPlacement layerPlacement(const QRect& surface, const QRect& output) {
    LayerPlacement placement{{}, {}, surface.size()};
    // QRect's right() and bottom() are the last pixel in; the far edges are one past them.
    const int left = surface.x() - output.x();
    const int right = (output.x() + output.width()) - (surface.x() + surface.width());
    const int top = surface.y() - output.y();
    const int bottom = (output.y() + output.height()) - (surface.y() + surface.height());
    if (left == 0 || right != 0) {
        placement.anchors |= Qt::LeftEdge;
        placement.margins.setLeft(left);
    }
    if (right == 0) {
        placement.anchors |= Qt::RightEdge;
        placement.margins.setRight(0);
    }
    if (top == 0 || bottom != 0) {
        placement.anchors |= Qt::TopEdge;
        placement.margins.setTop(top);
    }
    if (bottom == 0) {
        placement.anchors |= Qt::BottomEdge;
        placement.margins.setBottom(0);
    }
    return placement;
}

PopupPlacement popupPlacement(const QRect& parent, const QRect& popup) {
    // A positioner takes no empty anchor rectangle or size.
    const QSize anchor(std::max(parent.width(), 1), std::max(parent.height(), 1));
    const QSize size(std::max(popup.width(), 1), std::max(popup.height(), 1));
    return {QRect(QPoint(0, 0), anchor), popup.topLeft() - parent.topLeft(), size};
}

}  // namespace orvane::platform::wayland
