#include "ui/style/text_field.h"

#include <QPainter>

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

void TextField::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = style::primary(palette());
        const bool light = ink.lightnessF() < 0.5;
        const QRectF face = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QPainterPath shape = style::continuousRect(face, radius);
        painter.fillPath(shape, light ? QColor(Qt::white) : style::withAlpha(Qt::black, 0.22));
        painter.setPen(QPen(style::withAlpha(ink, light ? 0.18 : 0.16), 1));
        painter.drawPath(style::continuousBorder(face, radius, 1));
        if (hasFocus() && !isReadOnly()) {
            painter.setPen(QPen(
                style::withAlpha(palette().color(QPalette::Active, QPalette::Highlight), 0.8), 2));
            painter.drawPath(style::continuousBorder(QRectF(rect()), radius + 1, 2));
        }
    }
    QLineEdit::paintEvent(event);
}

}  // namespace orvane
