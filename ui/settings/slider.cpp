// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "ui/settings/settings_look.h"
#include "ui/style/colors.h"
#include "ui/style/shapes.h"

namespace orvane {

// Maps pointer positions to values and paints the knob by the inverse mapping. Both directions
// measure the run of the knob's centre, which is the width less one knob. A left press marks the
// slider down and jumps there, moves count while it is down, and the release ends the drag; with
// tracking on, each new position becomes the value at once. The page step is a tenth of the range
// but at least 1, so 0 to 5 steps by 1.
Slider::Slider(int minimum, int maximum, QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(minimum, maximum);
    setSingleStep(1);
    setPageStep(std::max(1, (maximum - minimum) / 10));
    setTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Slider::sizeHint() const {
    // The extra 6 leaves 3 above and below the knob, just what the focus ring needs: its 2-wide
    // stroke runs 2 outside the knob.
    return {160, knob + 6};
}

QSize Slider::minimumSizeHint() const {
    return {knob * 3, knob + 6};
}

int Slider::valueAt(int x) const {
    // At width 118 the span is 100, so over a range of 0 to 50 a press at x = 59 gives position 50
    // and value 25. Positions beyond either end give the minimum or maximum, and the floor of 1
    // keeps the span positive in a very narrow widget.
    const int span = std::max(1, width() - knob);
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x - knob / 2, span);
}

double Slider::knobCentre() const {
    const int span = std::max(1, width() - knob);
    return knob / 2.0 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), span);
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Set before the position, so that sliderPressed comes ahead of the first sliderMoved.
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().toPoint().x()));
    event->accept();
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderPosition(valueAt(event->position().toPoint().x()));
    event->accept();
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderDown(false);
    event->accept();
}

void Slider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette());
    const bool light = settings::lightScheme(palette());
    const double middle = height() / 2.0;
    const double centre = knobCentre();
    // Reaches half its thickness past the centre's run at both ends. At the minimum the centre is
    // at 9 and the track starts at 7, so the fill is 2 wide and hidden under the knob.
    const QRectF track(knob / 2.0 - trackThickness / 2.0, middle - trackThickness / 2.0,
                       width() - knob + trackThickness, trackThickness);
    painter.fillPath(style::capsule(track), style::withAlpha(ink, light ? 0.14 : 0.2));
    const QRectF filled(track.left(), track.top(), centre - track.left(), track.height());
    // Naming the Active group keeps the tint while the window is inactive.
    painter.fillPath(
        style::capsule(filled),
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight));

    const QRectF knobArea(centre - knob / 2.0, middle - knob / 2.0, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::withAlpha(Qt::black, light ? 0.14 : 0.3));
    painter.drawEllipse(knobArea.translated(0, 0.8).adjusted(-0.3, -0.3, 0.3, 0.3));
    painter.setBrush(isSliderDown() ? QColor(236, 236, 240) : QColor(Qt::white));
    painter.drawEllipse(knobArea);
    painter.setPen(QPen(style::withAlpha(Qt::black, 0.12), 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(knobArea.adjusted(0.3, 0.3, -0.3, -0.3));
    if (hasFocus()) {
        painter.setPen(
            QPen(style::withAlpha(palette().color(QPalette::Active, QPalette::Highlight), 0.7), 2));
        painter.drawEllipse(knobArea.adjusted(-2, -2, 2, 2));
    }
}

}  // namespace orvane
