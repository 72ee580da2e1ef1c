// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/divider.h"

#include <QPainter>

#include "ui/style/colors.h"

namespace orvane {

// Draws a one-point line that stretches along its orientation and keeps a fixed thickness across
// it, taking its colour from the palette at each paint.
Divider::Divider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    setSizePolicy(orientation == Qt::Horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  orientation == Qt::Horizontal ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize Divider::sizeHint() const {
    // Across the line this is 1 + 2 * 4 = 9 points; the 1 along it is only a start, which the
    // Expanding policy stretches.
    return orientation_ == Qt::Horizontal ? QSize(1, 1 + 2 * margin) : QSize(1 + 2 * margin, 1);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor line = style::withAlpha(style::primary(palette()), opacity);
    if (orientation_ == Qt::Horizontal)
        painter.fillRect(QRectF(0, margin, width(), 1), line);
    else
        painter.fillRect(QRectF(margin, 0, 1, height()), line);
}

}  // namespace orvane
