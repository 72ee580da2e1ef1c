// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/text_label.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "ui/style/colors.h"
#include "ui/style/tool_tip.h"

namespace orvane {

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

void TextLabel::setElided(bool elided) {
    if (elided == elided_)
        return;
    elided_ = elided;
    setWordWrap(false);
    updateGeometry();
    update();
}

QString TextLabel::shownText() const {
    if (!elided_)
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TextLabel::minimumSizeHint() const {
    const QSize full = QLabel::minimumSizeHint();
    if (!elided_)
        return full;
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + margins.left() +
                margins.right(),
            full.height()};
}

bool TextLabel::event(QEvent* event) {
    if (elided_ && event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString shown = shownText();
        if (shown == text()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        style::showPlainToolTip(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void TextLabel::paintEvent(QPaintEvent* event) {
    if (!elided_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine,
                          palette(), isEnabled(), shownText(), foregroundRole());
}

void TextLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        follow();
}

void TextLabel::follow() {
    if (following_)
        return;
    following_ = true;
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
