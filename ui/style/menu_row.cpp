// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/menu_row.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "ui/style/colors.h"
#include "ui/style/shapes.h"
#include "ui/style/symbol_label.h"
#include "ui/style/symbols.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// Paints one clickable popup row and decides when it is lit. Two flags carry that: hovered_
// follows the pointer's entering and leaving, and keyed_ tells that the focus came by something
// other than the mouse. When the pointer enters, the row drops keyed_ and may take the focus, and
// the row that loses it clears its own keyed_ in focusOutEvent(). Mouse and keys both end in the
// clicked signal, which runs the stored action.
constexpr double iconPoints = 14;

}  // namespace

MenuRow::MenuRow(const QString& title, std::optional<std::string> icon,
                 std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), action_(std::move(action)) {
    setText(title);
    setAccessibleName(title);
    setFont(style::font(style::TextStyle::body));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The action may close and rebuild the popup that holds this row; keep a copy alive.
        const auto action = action_;
        if (action)
            action();
    });
}

int MenuRow::titleLeft() const {
    // With an icon this is 10 + 20 + 10 = 40, without one 10.
    return horizontalPadding + (icon_ ? iconSlot + spacing : 0);
}

QSize MenuRow::sizeHint() const {
    const QFontMetrics metrics(font());
    // The taller of text and symbol sets the line, so neither is cut; the padding adds 2 * 8 = 16.
    const int line = std::max(metrics.height(), style::symbolFont(iconPoints).pixelSize());
    return {titleLeft() + metrics.horizontalAdvance(text()) + minimumGap + horizontalPadding,
            line + 2 * verticalPadding};
}

// Counts no width for the title, so a row can shrink to 40 + 8 + 10 = 58 points with an icon, and
// paintEvent() shortens the text.
QSize MenuRow::minimumSizeHint() const {
    const QSize hint = sizeHint();
    return {titleLeft() + minimumGap + horizontalPadding, hint.height()};
}

void MenuRow::setHovered(bool hovered) {
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    update();
}

bool MenuRow::highlighted() const {
    return hovered_ || (keyed_ && hasFocus());
}

void MenuRow::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // Needed when this row already has the focus from the keyboard: setFocus() then sends no new
    // focus event, and the row would stay lit after the pointer left.
    keyed_ = false;
    // Only where the keyboard is already in the popup: a row never takes the focus from a field.
    if (focusPolicy() != Qt::NoFocus && window()->focusWidget() != nullptr)
        setFocus(Qt::MouseFocusReason);
    setHovered(true);
}

void MenuRow::keyPressEvent(QKeyEvent* event) {
    // Space is left to the base class. A held Return is swallowed after its first press, so the
    // action runs once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MenuRow::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // Reasons other than the mouse count as the keyboard, so a row focused again after a popup's
    // rebuild stays lit.
    keyed_ = event->reason() != Qt::MouseFocusReason;
    update();
}

void MenuRow::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    keyed_ = false;
    update();
}

void MenuRow::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void MenuRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette());
    if (highlighted())
        painter.fillPath(style::continuousRect(QRectF(rect()), highlightRadius),
                         style::withAlpha(ink, highlightOpacity));

    painter.setPen(ink);
    const QRect content =
        rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    if (icon_)
        style::drawSymbol(painter,
                          QRectF(content.left(), content.top(), iconSlot, content.height()), *icon_,
                          iconPoints, ink);
    const int left = titleLeft();
    // Keeps the same gap and padding as sizeHint(): a 200-point row with an icon leaves 200 - 40 -
    // 8 - 10 = 142 for the title. A very narrow row gets 0 rather than a negative width.
    const QRect titleArea(left, content.top(),
                          std::max(0, width() - left - minimumGap - horizontalPadding),
                          content.height());
    painter.setFont(font());
    const QString shown =
        QFontMetrics(font()).elidedText(text(), Qt::ElideRight, titleArea.width());
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace orvane
