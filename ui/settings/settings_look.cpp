// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/settings_look.h"

#include <QLabel>
#include <QPainter>

#include "ui/style/colors.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane::settings {

// Tells a light scheme from a dark one by the palette's primary text, picks the destructive red to
// match, and builds the wrapping notes and the red-titled button of the settings. Text of
// lightness 0.1 is below 0.5, so the scheme is light. The button works this out from its own
// palette while painting, so it keeps no scheme flag that could go stale.
bool lightScheme(const QPalette& palette) {
    return style::primary(palette).lightnessF() < 0.5;
}

QColor destructive(bool light) {
    return light ? QColor(255, 59, 48) : QColor(255, 69, 58);
}

QLabel* note(const QString& text, QWidget* parent) {
    auto* label =
        new TextLabel(text, style::font(style::TextStyle::callout), Tone::secondary, parent);
    label->setWordWrap(true);
    return label;
}

DestructiveButton::DestructiveButton(const QString& text, QWidget* parent)
    : PushButton(text, ButtonLook::standard, parent) {}

void DestructiveButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The face as any standard button's, then the title in red over it.
    style::ButtonFace face;
    face.enabled = isEnabled();
    face.pressed = isDown();
    face.focused = hasFocus() && focusPolicy() != Qt::NoFocus;
    style::paintButton(painter, QRectF(rect()), palette(), font(), face);
    const QColor red = destructive(lightScheme(palette()));
    painter.setPen(isEnabled() ? red : style::withAlpha(red, 0.3));
    painter.setFont(font());
    const QRect label =
        rect().adjusted(style::buttonHorizontalPadding, 0, -style::buttonHorizontalPadding, 0);
    // Elided to the padded width, so a long title ends in an ellipsis instead of running into the
    // button's edges.
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
}

}  // namespace orvane::settings
