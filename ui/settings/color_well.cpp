// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/color_well.h"

#include <QColorDialog>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "features/themes.h"
#include "ui/settings/settings_look.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/shapes.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// The sRGB form of a toolkit colour; nothing for an invalid colour, which has none.
std::optional<themes::Srgb> srgb(const QColor& color) {
    if (!color.isValid())
        return std::nullopt;
    // A colour may be held in another model, such as HSV, so it is converted before its channels
    // are read.
    const QColor rgb = color.toRgb();
    return themes::Srgb{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

}  // namespace

// Both functions must be set: calling an empty std::function throws.
QColor ColorBinding::read() const {
    return style::qColor(get());
}

// Nothing is stored when either step yields no value: srgb() for an invalid colour, or
// themes::from() for what it is given.
void ColorBinding::write(const QColor& picked) const {
    if (const std::optional<ThemeRGB> rgb = themes::from(srgb(picked)))
        set(*rgb);
}

ColorWell::ColorWell(const QString& label, ColorBinding binding, QWidget* parent)
    : QAbstractButton(parent), binding_(std::move(binding)) {
    setText(label);
    setAccessibleName(label);
    setFont(style::font(style::TextStyle::body));
    // Focus comes by the Tab key only, so a click opens the chooser without moving focus here.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &ColorWell::openChooser);
}

void ColorWell::openChooser() {
    // Each well has one chooser at most. The QPointer becomes null when the closed dialog is
    // deleted, and the next click then builds a new one.
    if (chooser_) {
        chooser_->raise();
        chooser_->activateWindow();
        return;
    }
    // Read before the dialog exists, since every valid colour tried in it may replace the stored
    // one.
    const ThemeRGB opened = binding_.get();
    chooser_ = new QColorDialog(binding_.read(), window());
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    chooser_->setWindowTitle(text());
    chooser_->setOption(QColorDialog::ShowAlphaChannel, false);
    // This fires for each colour tried, so accepting needs no handler of its own.
    connect(chooser_, &QColorDialog::currentColorChanged, this, [this](const QColor& picked) {
        binding_.write(picked);
        update();
    });
    // The colour it opened with, exactly as it was stored.
    connect(chooser_, &QDialog::rejected, this, [this, opened] {
        // Cancelling without a change writes nothing. The value goes straight to set, past the
        // conversion in write().
        if (binding_.get() != opened)
            binding_.set(opened);
        update();
    });
    // Returns at once; the results arrive through the signals connected above.
    chooser_->open();
}

// A label 100 pixels wide gives 100 + 12 + 44 = 156. With a font 17 pixels high the well's 24
// decides the height, 26 in all, which leaves 1 pixel above and below it.
QSize ColorWell::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + gap + wellWidth,
            std::max(fontMetrics().height(), wellHeight) + 2};
}

QRect ColorWell::well() const {
    return {width() - wellWidth, (height() - wellHeight) / 2, wellWidth, wellHeight};
}

void ColorWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette());
    const bool light = settings::lightScheme(palette());

    painter.setFont(font());
    painter.setPen(ink);
    // In a row 300 pixels wide the label gets 300 - 44 - 12 = 244; longer text is cut with an
    // ellipsis.
    const QRect label(0, 0, width() - wellWidth - gap, height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));

    // The well: a button face holding a swatch of the stored colour.
    style::ButtonFace face;
    face.pressed = isDown();
    face.focused = hasFocus();
    style::paintButton(painter, QRectF(well()), palette(), font(), face);
    // The inset of 4 on each side turns the 44 by 24 well into a swatch of 36 by 16.
    const QRectF swatch = QRectF(well()).adjusted(4, 4, -4, -4);
    const QPainterPath shape = style::continuousRect(swatch, 3);
    painter.fillPath(shape, binding_.read());
    painter.setPen(QPen(style::withAlpha(light ? Qt::black : Qt::white, light ? 0.18 : 0.22), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(style::continuousBorder(swatch, 3, 1));
}

}  // namespace orvane
