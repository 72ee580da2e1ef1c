// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bar/app_tile.h"

#include <QPainter>
#include <cmath>

#include "ui/bar/bar_look.h"
#include "ui/style/colors.h"
#include "ui/style/shapes.h"
#include "ui/style/symbol_label.h"

namespace orvane {
namespace {

// Draws an application's icon and its running mark in a fixed square tile. The geometry all comes
// from size_: edge() gives the side, iconRect() places the icon in it and markRect() hangs the
// mark below the icon, for painting and partial repaints alike. The scaled pixmap is made during
// painting and kept in rendered_. Changing the image or the size empties it, and painting also
// replaces it when its pixel size no longer fits the screen's scale.
constexpr double placeholderScale = 0.8;

}  // namespace

AppTile::AppTile(const QIcon& image, bool running, double size, QWidget* parent)
    : QWidget(parent), image_(image), running_(running), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

// The size is rounded before the margin is added: 32.5 becomes 33, and the side is 38.
int AppTile::edge() const {
    return static_cast<int>(std::lround(size_)) + margin;
}

QSize AppTile::sizeHint() const {
    return {edge(), edge()};
}

void AppTile::setRunning(bool running) {
    if (running == running_)
        return;
    running_ = running;
    // Only the mark's area is repainted. The aligned rectangle grows outwards to whole
    // coordinates, so a mark at a fractional height is covered fully.
    update(markRect().toAlignedRect());
}

void AppTile::setIconSize(double size) {
    if (size == size_)
        return;
    size_ = size;
    rendered_ = QPixmap();
    setFixedSize(sizeHint());
    update();
}

void AppTile::setImage(const QIcon& image) {
    image_ = image;
    rendered_ = QPixmap();
    update();
}

// For size 32 the side is 37 and the content 32 + 1 + 2 = 35 high, so the icon's top is 1 and its
// left is 2.5 rounded down to 2. The mark then starts at x 10, y 34.
QRectF AppTile::iconRect() const {
    const double content = size_ + spacing + markHeight;
    // Whole points, so the icon lands on pixels at any scale.
    const double top = std::floor((edge() - content) / 2);
    return {std::floor((edge() - size_) / 2), top, size_, size_};
}

QRectF AppTile::markRect() const {
    const QRectF icon = iconRect();
    return {std::floor((edge() - markWidth) / 2.0), icon.bottom() + spacing,
            static_cast<double>(markWidth), static_cast<double>(markHeight)};
}

void AppTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF icon = iconRect();
    if (image_.isNull()) {
        style::drawSymbol(painter, icon, "app.fill", size_ * placeholderScale,
                          style::primary(palette()));
    } else {
        const qreal scale = devicePixelRatioF();
        const QSize pixels = (icon.size() * scale).toSize();
        // The comparison is in device pixels, so a tile moved to a screen with another scale
        // renders its icon again.
        if (rendered_.isNull() || rendered_.size() != pixels) {
            // The theme's nearest size, stretched to fill the square as the icon is meant to.
            rendered_ = image_.pixmap(icon.size().toSize(), scale)
                            .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Tells the painter how many pixels make a point. At scale 1.5 a 32-point icon has 48
            // pixels, and without the ratio it would be drawn 48 points wide.
            rendered_.setDevicePixelRatio(scale);
        }
        painter.drawPixmap(icon.topLeft(), rendered_);
    }
    if (running_)
        painter.fillPath(style::capsule(markRect()), bar::accent());
}

}  // namespace orvane
