// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QString>
#include <QWidget>

namespace orvane::testing_support {

// Pictures go to screens/ beside the tests folder of the build, for people to look at.
inline QString screensFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screens/");
    QDir().mkpath(folder);
    return folder;
}

inline bool writePicture(const QImage& image, const QString& name) {
    return image.save(screensFolder() + name + QStringLiteral(".png"));
}

// The widget as drawn, at the screen's scale.
inline QImage render(QWidget& widget, const QColor& behind = Qt::transparent) {
    const qreal scale = widget.devicePixelRatioF();
    widget.ensurePolished();
    if (QLayout* layout = widget.layout())
        layout->activate();
    QImage image((QSizeF(widget.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(behind);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// One colour of a rendered picture at a point in the widget's coordinates.
inline QColor pixel(const QImage& image, QPointF at) {
    const qreal scale = image.devicePixelRatio();
    return image.pixelColor((at * scale).toPoint());
}

}  // namespace orvane::testing_support
