// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/toggle.h"

#include <QPainter>
#include <algorithm>

#include "ui/settings/settings_look.h"
#include "ui/style/colors.h"
#include "ui/style/shapes.h"
#include "ui/style/typography.h"

namespace orvane {

// Paints a labelled switch over QAbstractButton's checked state. The row is laid out from its
// right edge: track() places the switch and the label gets what is left, while sizeHint adds up
// the same parts. The knob's side and the fill are read from isChecked during the paint, so no
// second copy of the state can drift from it.
Toggle::Toggle(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setFont(style::font(style::TextStyle::body));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

QSize Toggle::sizeHint() const {
    // A label 100 wide asks for 100 + 12 + 36 + 2 = 150, and paintEvent subtracts the same parts,
    // so at this width the text is not elided.
    return {fontMetrics().horizontalAdvance(text()) + gap + trackWidth + ringRoom,
            std::max(fontMetrics().height(), trackHeight) + 4};
}

QSize Toggle::minimumSizeHint() const {
    return sizeHint();
}

QRect Toggle::track() const {
    // In a row 200 by 24 the track starts at x = 162 and y = 2, leaving ringRoom free on the
    // right.
    return {width() - trackWidth - ringRoom, (height() - trackHeight) / 2, trackWidth, trackHeight};
}

void Toggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QColor ink = style::primary(colours);
    const bool light = settings::lightScheme(colours);

    painter.setFont(font());
    painter.setPen(isEnabled() ? ink : style::withAlpha(ink, 0.3));
    const QRect label(0, 0, width() - trackWidth - ringRoom - gap, height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));

    // Held as a QRectF because its right() is left plus width; QRect's is one less and would shift
    // the knob.
    const QRectF switchArea(track());
    const QPainterPath capsule = style::capsule(switchArea);
    if (isChecked()) {
        painter.fillPath(capsule, colours.color(QPalette::Active, QPalette::Highlight));
    } else {
        painter.fillPath(capsule, style::withAlpha(ink, light ? 0.12 : 0.2));
    }
    painter.setPen(QPen(style::withAlpha(Qt::black, light ? 0.1 : 0.25), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inward, so the 1-wide outline stays within the track.
    painter.drawPath(style::capsule(switchArea.adjusted(0.5, 0.5, -0.5, -0.5)));

    // The knob is 20 - 2 * 2 = 16 wide. For a track from 162 to 198 it sits at 164 when off and at
    // 198 - 2 - 16 = 180 when on.
    const double knob = trackHeight - 2 * knobInset;
    const double x =
        isChecked() ? switchArea.right() - knobInset - knob : switchArea.left() + knobInset;
    const QRectF knobArea(x, switchArea.top() + knobInset, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::withAlpha(Qt::black, 0.18));
    painter.drawEllipse(knobArea.translated(0, 0.75));
    // The fill is the same when disabled, so the greyer knob and the faded label are what show
    // that state.
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(220, 220, 224));
    painter.drawEllipse(knobArea);
    if (hasFocus()) {
        painter.setPen(
            QPen(style::withAlpha(colours.color(QPalette::Active, QPalette::Highlight), 0.7), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(style::capsule(switchArea.adjusted(-2, -2, 2, 2)));
    }
}

}  // namespace orvane
