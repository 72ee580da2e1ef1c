// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <initializer_list>

#include "tests/ui_style/pictures.h"

namespace orvane::testing_support {

// A part of the screen as a person would see it: a wallpaper, then the given windows (the bar,
// an open popover) at their places, each drawn as it paints itself.
inline QImage desktopShot(const QRect& area, std::initializer_list<QWidget*> windows) {
    const qreal scale = 2;
    QImage image((QSizeF(area.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    QLinearGradient wallpaper(QPointF(0, 0), QPointF(area.width(), area.height()));
    wallpaper.setColorAt(0, QColor(58, 84, 120));
    wallpaper.setColorAt(0.55, QColor(104, 82, 132));
    wallpaper.setColorAt(1, QColor(196, 128, 110));
    painter.fillRect(QRectF(0, 0, area.width(), area.height()), wallpaper);
    for (QWidget* window : windows) {
        if (window == nullptr || !window->isVisible())
            continue;
        window->render(&painter, window->geometry().topLeft() - area.topLeft(), QRegion(),
                       QWidget::DrawChildren);
    }
    painter.end();
    return image;
}

inline bool writeShot(const QString& name, const QRect& area,
                      std::initializer_list<QWidget*> windows) {
    return writePicture(desktopShot(area, windows), name);
}

}  // namespace orvane::testing_support
