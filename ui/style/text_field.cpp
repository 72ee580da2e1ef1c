// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/text_field.h"

#include <QPainter>
#include <QResizeEvent>

#include "ui/style/colors.h"
#include "ui/style/shapes.h"
#include "ui/style/typography.h"

namespace orvane {

TextField::TextField(const QString& placeholder, QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(placeholder);
    setFrame(false);
    setFont(style::font(style::TextStyle::body));
    setTextMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The face is drawn here; the line edit would fill its whole rectangle with the base colour.
    // Only this role is the field's own; the rest follows whatever holds it.
    QPalette own;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setColor(group, QPalette::Base, Qt::transparent);
    setPalette(own);
}

void TextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The face's shapes are made once per size: the field repaints at every keystroke.
    const QRectF face = QRectF(rect()).adjusted(1, 1, -1, -1);
    shape_ = style::continuousRect(face, radius);
    border_ = style::ContinuousOutline(face, radius, 1);
    ring_ = style::ContinuousOutline(QRectF(rect()), radius + 1, 2);
}

void TextField::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = style::primary(palette());
        const bool light = ink.lightnessF() < 0.5;
        painter.fillPath(shape_, light ? QColor(Qt::white) : style::withAlpha(Qt::black, 0.22));
        border_.fill(painter, style::withAlpha(ink, light ? 0.18 : 0.16));
        if (hasFocus() && !isReadOnly())
            ring_.fill(painter, style::withAlpha(
                                    palette().color(QPalette::Active, QPalette::Highlight), 0.8));
    }
    QLineEdit::paintEvent(event);
}

}  // namespace orvane
