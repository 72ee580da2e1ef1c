// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/text_label.h"

#include <QApplication>
#include <QEvent>

#include "ui/style/colors.h"

namespace orvane {

// Keeps a label's text colour derived from its parent's palette, or the application's when it has
// no parent. Construction, tone changes and palette or parent events all lead to follow, which
// writes the result into the label's own palette.
TextLabel::TextLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent)
    : QLabel(text, parent), tone_(tone) {
    setFont(font);
    setTextFormat(Qt::PlainText);
    follow();
}

void TextLabel::setTone(Tone tone) {
    if (tone_ == tone)
        return;
    tone_ = tone;
    follow();
}

void TextLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        follow();
}

void TextLabel::follow() {
    // setPalette below sends a PaletteChange straight back through changeEvent; the flag stops
    // that nested call.
    if (following_)
        return;
    following_ = true;
    // The label's own palette may already hold a dimmed colour, so deriving from it could dim the
    // text twice.
    const QPalette inherited =
        parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    const QColor primary = style::primary(inherited);
    const QColor wanted = tone_ == Tone::secondary ? style::secondary(inherited) : primary;
    if (palette().color(QPalette::WindowText) != wanted) {
        QPalette own = palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            own.setColor(group, QPalette::WindowText, wanted);
        own.setColor(QPalette::Disabled, QPalette::WindowText, style::withAlpha(primary, 0.3));
        setPalette(own);
    }
    following_ = false;
}

}  // namespace orvane
