// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>

namespace orvane::style {

// A rounded rectangle with continuous corners: each corner is a superellipse quadrant that
// starts further along the edge than a circular arc would and meets the straight edge without a
// jump in curvature. The radius means what a circular corner's radius means; the corner is kept
// within half the shorter side, so a tall radius on a short shape becomes a capsule.
QPainterPath continuousRect(const QRectF& rect, double radius);

// The shape's outline drawn inside it: the rectangle inset by half the line width.
QPainterPath continuousBorder(const QRectF& rect, double radius, double lineWidth);

QPainterPath capsule(const QRectF& rect);

// The outline of a continuous rectangle as a fill, cut into its four curved corners and four
// straight runs. A thin antialiased stroke costs Qt as much as filling the whole shape; the runs
// are plain rectangles, so drawing the outline costs little more than its corners.
class ContinuousOutline {
  public:
    ContinuousOutline() = default;
    // An outline of the given width inside the rectangle, which should lie on whole points.
    ContinuousOutline(const QRectF& rect, double radius, double width);

    void fill(QPainter& painter, const QBrush& brush) const;

  private:
    QPainterPath corners_;
    QRectF runs_[4];
};

// A Gaussian blur with the given standard deviation in device pixels, edges clamped. Large radii
// are blurred at a reduced resolution and scaled back, which looks the same and costs a fraction.
QImage gaussianBlur(const QImage& image, double sigma);

// Fine monochrome grain with a fixed seed, so every render of a material looks the same.
QImage grainTile(int size, double strength);

}  // namespace orvane::style
