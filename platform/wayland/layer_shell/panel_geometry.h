// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace orvane::platform::wayland {

// What a wlr-layer-shell surface is asked for so that it covers a rectangle of its output: the
// output's edges it lies along are its anchors, the margins are its distances to the anchored
// edges, and the size is the rectangle's. Along an axis that touches neither edge the surface is
// anchored to the left (or top) edge at its distance from it. Rectangles in global coordinates.
struct LayerPlacement {
    Qt::Edges anchors;
    QMargins margins;  // only the anchored sides count
    QSize size;

    friend bool operator==(const LayerPlacement&, const LayerPlacement&) = default;
};

LayerPlacement layerPlacement(const QRect& surface, const QRect& output);

// An xdg_positioner that puts a popup at its place beside its parent: the anchor rectangle is
// the whole parent, the popup hangs from its top-left corner by the offset. Rectangles in global
// coordinates; the result relative to the parent.
struct PopupPlacement {
    QRect anchorRect;
    QPoint offset;
    QSize size;

    friend bool operator==(const PopupPlacement&, const PopupPlacement&) = default;
};

PopupPlacement popupPlacement(const QRect& parent, const QRect& popup);

}  // namespace orvane::platform::wayland
