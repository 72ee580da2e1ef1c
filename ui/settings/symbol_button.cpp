// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/symbol_button.h"

#include <QPainter>

#include "ui/settings/settings_look.h"
#include "ui/style/colors.h"
#include "ui/style/symbol_label.h"

namespace orvane {

// Draws a symbol on a round highlight and leaves clicks and keys to QAbstractButton. The enter and
// leave handlers record the hover and request a repaint; paintEvent then layers the highlight, the
// focus ring and the symbol, taking the colours from the current palette.
SymbolButton::SymbolButton(std::string_view symbol, double points, bool destructive,
                           QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), points_(points), destructive_(destructive) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SymbolButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void SymbolButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette());
    if (hovered_ || isDown()) {
        painter.setPen(Qt::NoPen);
        // Pressed outranks hovered, 0.16 against 0.09. The highlight uses the text colour even
        // when the symbol is red.
        painter.setBrush(style::withAlpha(ink, isDown() ? 0.16 : 0.09));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) {
        painter.setPen(QPen(style::focusRing(palette()), style::focusRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    // The red is chosen while painting, so it follows a change of scheme; fading when disabled
    // applies to either colour.
    QColor shown = destructive_ ? settings::destructive(settings::lightScheme(palette())) : ink;
    if (!isEnabled())
        shown = style::withAlpha(shown, 0.3);
    style::drawSymbol(painter, QRectF(rect()), symbol_, points_, shown);
}

}  // namespace orvane
