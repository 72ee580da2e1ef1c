// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/shapes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace orvane::style {
namespace {

// How far along the edge a continuous corner begins, and its superellipse exponent, chosen so the
// corner's midpoint sits where a circular arc of the same radius would put it.
constexpr double cornerExtent = 1.528;
// Halfway round, a point lies 1.528 * (1 - 0.707^(2 / 3.3)), about 0.29 radii, from each edge; a
// circular arc gives 1 - 0.707, also about 0.29.
constexpr double cornerExponent = 3.3;

// One corner from the point on the first edge to the point on the second, around corner c;
// dx and dy point from the corner into the shape.
void addCorner(QPainterPath& path, QPointF c, double dx, double dy, double extent,
               bool startsVertical) {
    // Three segments for every two points of extent, within 6 to 48: radius 6 has an extent of
    // 9.17 and gets 14.
    const int steps = std::clamp(static_cast<int>(std::ceil(extent * 1.5)), 6, 48);
    const double power = 2.0 / cornerExponent;
    // Starts at 1 because the caller has already drawn the line to the corner's first point.
    for (int i = 1; i <= steps; ++i) {
        const double t = (std::numbers::pi / 2) * i / steps;
        double along = extent * (1 - std::pow(std::cos(t), power));
        double across = extent * (1 - std::pow(std::sin(t), power));
        // The formulas run from the vertical edge (t = 0) to the horizontal one; swapping them
        // reverses the direction for a corner reached along a horizontal edge.
        if (!startsVertical)
            std::swap(along, across);
        path.lineTo(c.x() + dx * along, c.y() + dy * across);
    }
}

// Three box blurs in a row approximate a Gaussian (Wells 1986); one pass along one axis here.
void boxPass(std::vector<float>& data, int width, int height, int radius, bool horizontal) {
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    // Strides count pixels of four floats each, so the same loops walk rows or columns.
    const int stride = horizontal ? 1 : width;
    const int lineStride = horizontal ? width : 1;
    // Results overwrite the data in place, so each line is read from a copy that still holds the
    // unblurred neighbours.
    std::vector<float> line(static_cast<std::size_t>(length) * 4);
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        float* base = data.data() + static_cast<std::size_t>(l) * lineStride * 4;
        for (int i = 0; i < length; ++i)
            for (int k = 0; k < 4; ++k)
                line[i * 4 + k] = base[static_cast<std::size_t>(i) * stride * 4 + k];
        // Samples beyond an end repeat the edge pixel, so the borders do not fade towards zero.
        const auto at = [&](int i, int k) { return line[std::clamp(i, 0, length - 1) * 4 + k]; };
        float sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i)
            for (int k = 0; k < 4; ++k)
                sum[k] += at(i, k);
        for (int i = 0; i < length; ++i) {
            for (int k = 0; k < 4; ++k) {
                base[static_cast<std::size_t>(i) * stride * 4 + k] = sum[k] * scale;
                // The window slides by adding the sample that enters and dropping the one that
                // leaves, so the cost per pixel does not grow with the radius. With radius 2,
                // going from i = 5 to 6 adds sample 8 and drops sample 3.
                sum[k] += at(i + radius + 1, k) - at(i - radius, k);
            }
        }
    }
}

}  // namespace

QPainterPath continuousRect(const QRectF& rect, double radius) {
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const double limit = std::min(rect.width(), rect.height()) / 2;
    // Two corners share each side, so one may take at most half of the shorter side: a 20 x 100
    // rectangle with radius 10 gets an extent of 10, not 15.28.
    const double extent = std::min(radius * cornerExtent, limit);
    if (extent <= 0) {
        path.addRect(rect);
        return path;
    }
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // Runs clockwise from the top edge. The last argument of addCorner is true where the path
    // arrives along a vertical side; a wrong flag would make the outline jump across the corner.
    path.moveTo(l + extent, t);
    path.lineTo(r - extent, t);
    addCorner(path, {r, t}, -1, 1, extent, false);
    path.lineTo(r, b - extent);
    addCorner(path, {r, b}, -1, -1, extent, true);
    path.lineTo(l + extent, b);
    addCorner(path, {l, b}, 1, -1, extent, false);
    path.lineTo(l, t + extent);
    addCorner(path, {l, t}, 1, 1, extent, true);
    path.closeSubpath();
    return path;
}

QPainterPath continuousBorder(const QRectF& rect, double radius, double lineWidth) {
    // The path is the centre line of the stroke, so half the width is taken off the sides and the
    // radius, and a stroke of that width stays inside rect.
    const double inset = lineWidth / 2;
    return continuousRect(rect.adjusted(inset, inset, -inset, -inset),
                          std::max(0.0, radius - inset));
}

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Splits the ring between two continuous rectangles into curved corners, kept as one path, and
// four straight runs, kept as rectangles, which fill then paints separately with the same brush.
ContinuousOutline::ContinuousOutline(const QRectF& rect, double radius, double width) {
    if (rect.isEmpty())
        return;
    const QPainterPath outer = continuousRect(rect, radius);
    const QPainterPath inner =
        continuousRect(rect.adjusted(width, width, -width, -width), std::max(0.0, radius - width));
    const QPainterPath ring = outer.subtracted(inner);
    // Each corner square ends on a whole point past the curve, where the ring is straight.
    const double side = std::min(
        std::ceil(std::min(radius * cornerExtent, std::min(rect.width(), rect.height()) / 2)),
        std::floor(std::min(rect.width(), rect.height()) / 2));
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    QPainterPath squares;
    squares.addRect(l, t, side, side);
    squares.addRect(r - side, t, side, side);
    squares.addRect(l, b - side, side, side);
    squares.addRect(r - side, b - side, side, side);
    corners_ = ring.intersected(squares);
    // The runs fill exactly what the squares leave. For 100 x 40 with radius 10 the extent of
    // 15.28 rounds up to a side of 16, so the top run is 100 - 32 = 68 wide.
    runs_[0] = QRectF(l + side, t, rect.width() - 2 * side, width);
    runs_[1] = QRectF(l + side, b - width, rect.width() - 2 * side, width);
    runs_[2] = QRectF(l, t + side, width, rect.height() - 2 * side);
    runs_[3] = QRectF(r - width, t + side, width, rect.height() - 2 * side);
}

void ContinuousOutline::fill(QPainter& painter, const QBrush& brush) const {
    painter.fillPath(corners_, brush);
    for (const QRectF& run : runs_) {
        // Where the squares meet in the middle of a short side, the run between them is empty.
        if (!run.isEmpty())
            painter.fillRect(run, brush);
    }
}

QImage gaussianBlur(const QImage& image, double sigma) {
    if (image.isNull() || sigma < 0.5)
        return image;
    // Wide blurs work on a reduced copy: sigma 12 gives factor 4 and a remaining sigma of 3. From
    // sigma 24 the factor stays at 8 and the box radius grows instead.
    const int factor = std::clamp(static_cast<int>(sigma / 3), 1, 8);
    const QSize full = image.size();
    // Premultiplied before any averaging, so the colour of transparent pixels does not bleed into
    // their neighbours.
    QImage work = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (factor > 1)
        work = work.scaled(std::max(1, full.width() / factor), std::max(1, full.height() / factor),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Gives the four floats per pixel that boxPass expects and avoids rounding to 8 bits after
    // each pass.
    work.convertTo(QImage::Format_RGBA32FPx4_Premultiplied);
    const int width = work.width(), height = work.height();
    const double scaledSigma = sigma / factor;
    // A box of width w has variance (w * w - 1) / 12, and three of them must add up to sigma
    // squared. A scaled sigma of 3 gives w = 6.08 and a radius of 2.54, rounded to 3.
    const int radius = std::max(
        1,
        static_cast<int>(std::lround((std::sqrt(12 * scaledSigma * scaledSigma / 3 + 1) - 1) / 2)));

    std::vector<float> data(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const float*>(work.constScanLine(y));
        std::copy(row, row + width * 4, data.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(data, width, height, radius, true);
        boxPass(data, width, height, radius, false);
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<float*>(work.scanLine(y));
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(y) * width * 4, width * 4, row);
    }
    QImage result = work.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (factor > 1)
        result = result.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The pixel size matches the source, so the same ratio keeps the logical size too.
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

QImage grainTile(int size, double strength) {
    QImage tile(size, size, QImage::Format_ARGB32_Premultiplied);
    // A fixed start value makes the tile identical for the same size and strength.
    std::uint32_t state = 0x9E3779B9u;
    const double peak = std::clamp(strength, 0.0, 1.0) * 255;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // Relies on unsigned arithmetic wrapping at 32 bits.
            state = state * 1664525u + 1013904223u;
            // Drops the low 8 bits, which repeat in short cycles in this kind of generator; the
            // value runs from 0 to just below 1.
            const double value = static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
            // Half the grains lighten, half darken; premultiplied, so the colour is at most alpha.
            const int alpha = static_cast<int>(std::abs(value - 0.5) * 2 * peak);
            // At strength 0.1 the peak is 25.5, so a value of 0.75 gives 0.25 * 2 * 25.5, cut to
            // alpha 12, as white; 0.25 gives the same alpha in black.
            row[x] = value > 0.5 ? qRgba(alpha, alpha, alpha, alpha) : qRgba(0, 0, 0, alpha);
        }
    }
    return tile;
}

}  // namespace orvane::style
