// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/scroll_indicator.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/style/colors.h"
#include "ui/style/shapes.h"

namespace orvane {

// Replaces the scroll bar's painting and left-button dragging with a capsule computed from the
// range, page step and slider position. thumb() turns the position into a rectangle for painting
// and hit-testing; scrollTo() goes the other way, from a capsule start to a position. A press
// stores in grab_ where the capsule is held, moves subtract it, and release sets it back to -1,
// the value that means no drag.
ScrollIndicator::ScrollIndicator(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

QSize ScrollIndicator::sizeHint() const {
    return orientation() == Qt::Vertical ? QSize(extent, minimumLength)
                                         : QSize(minimumLength, extent);
}

int ScrollIndicator::length() const {
    return (orientation() == Qt::Vertical ? height() : width()) - 2 * inset;
}

int ScrollIndicator::along(const QPoint& point) const {
    return (orientation() == Qt::Vertical ? point.y() : point.x()) - inset;
}

int ScrollIndicator::thumbLength() const {
    const double range = static_cast<double>(maximum()) - minimum();
    const double visible = pageStep() / (range + pageStep());
    // The capsule takes the visible share of the bar: length 196, range 0 to 300 and page step 100
    // give 196 * 100 / 400 = 49. The lower bound shrinks with a short bar, because std::clamp
    // needs it to be no larger than the upper one.
    return std::clamp(static_cast<int>(std::lround(length() * visible)),
                      std::min(minimumLength, length()), length());
}

QRect ScrollIndicator::thumb() const {
    // Also keeps the division below from meeting an empty range.
    if (maximum() <= minimum() || length() <= 0)
        return {};
    const int size = thumbLength();
    const double fraction =
        static_cast<double>(sliderPosition() - minimum()) / (maximum() - minimum());
    // Only the length the capsule leaves free is travelled: with length 196, size 49 and fraction
    // 0.5 the start is 2 + 74 = 76.
    const int start = inset + static_cast<int>(std::lround((length() - size) * fraction));
    // A drag keeps the capsule thick even after the pointer leaves the bar. It grows inwards, as
    // its outer side stays at the inset.
    const int across = hovered_ || grab_ >= 0 ? hoveredThickness : thickness;
    if (orientation() == Qt::Vertical)
        return {width() - inset - across, start, across, size};
    return {start, height() - inset - across, size, across};
}

void ScrollIndicator::scrollTo(int thumbStart) {
    // No room means the capsule fills the bar, so there is nothing to scroll to and nothing to
    // divide by.
    const int room = length() - thumbLength();
    if (room <= 0)
        return;
    // Dragging past either end holds at the first or last position.
    const double fraction = std::clamp(static_cast<double>(thumbStart) / room, 0.0, 1.0);
    setSliderPosition(minimum() +
                      static_cast<int>(std::lround(fraction * (maximum() - minimum()))));
}

void ScrollIndicator::paintEvent(QPaintEvent*) {
    const QRect capsule = thumb();
    if (capsule.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette());
    const double opacity = grab_ >= 0 ? 0.55 : (hovered_ ? 0.45 : 0.3);
    painter.fillPath(style::capsule(QRectF(capsule)), style::withAlpha(ink, opacity));
}

void ScrollIndicator::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || thumb().isEmpty()) {
        // Ignored presses go on to the parent widget.
        event->ignore();
        return;
    }
    const QRect capsule = thumb();
    const int at = along(event->position().toPoint());
    const int start = (orientation() == Qt::Vertical ? capsule.top() : capsule.left()) - inset;
    // Beside the capsule: it jumps there, centred on the click, and can be dragged on at once.
    grab_ = at >= start && at < start + thumbLength() ? at - start : thumbLength() / 2;
    // Comes before scrollTo because Qt emits sliderMoved only while the slider is down.
    setSliderDown(true);
    scrollTo(at - grab_);
    update();
    event->accept();
}

void ScrollIndicator::mouseMoveEvent(QMouseEvent* event) {
    if (grab_ < 0)
        return;
    scrollTo(along(event->position().toPoint()) - grab_);
    event->accept();
}

void ScrollIndicator::mouseReleaseEvent(QMouseEvent* event) {
    if (grab_ < 0 || event->button() != Qt::LeftButton)
        return;
    grab_ = -1;
    // With tracking off, this is when the value catches up with the slider position.
    setSliderDown(false);
    update();
    event->accept();
}

void ScrollIndicator::enterEvent(QEnterEvent* event) {
    QScrollBar::enterEvent(event);
    hovered_ = true;
    update();
}

void ScrollIndicator::leaveEvent(QEvent* event) {
    QScrollBar::leaveEvent(event);
    hovered_ = false;
    update();
}

}  // namespace orvane
