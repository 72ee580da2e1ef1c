// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/push_button.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/style/colors.h"
#include "ui/style/shapes.h"
#include "ui/style/typography.h"

namespace orvane {
namespace style {
namespace {

// Measures and draws button faces from plain values, so widgets and list rows share one look.
// paintButton does the drawing: PushButton fills a ButtonFace from its own state and calls it on
// each paint, while ButtonFaceCache calls it on a miss and afterwards copies the stored pixmap.
// The light or dark variant is read from the palette's primary colour, so callers pass no scheme
// flag.
constexpr int minimumHeight = 26;
constexpr int minimumWidth = 56;

// The primary colour is the ink, so a dark one (lightness below 0.5) means a light scheme.
bool lightScheme(const QPalette& palette) {
    return primary(palette).lightnessF() < 0.5;
}

QColor readableOn(const QColor& fill) {
    return textColor(ThemeRGB{fill.redF(), fill.greenF(), fill.blueF()});
}

}  // namespace

QSize buttonSize(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    // Rounding up leaves room for the fraction of a pixel. A label 30.2 wide and 17 high gives 31
    // + 24 = 55, raised to the minimum width of 56, and a height of 17 + 12 = 29.
    const int label = static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
    const int line = static_cast<int>(std::ceil(metrics.height()));
    return {std::max(minimumWidth, label + 2 * buttonHorizontalPadding),
            std::max(minimumHeight, line + 2 * buttonVerticalPadding)};
}

void paintButton(QPainter& painter, const QRectF& area, const QPalette& palette, const QFont& font,
                 const ButtonFace& face) {
    // The hint, pen and font change below; the matching restore hands the painter back as the
    // caller had it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool light = lightScheme(palette);
    const QColor ink = primary(palette);
    // On whole coordinates, half a pixel inwards centres the 1-wide outline on a row of pixels, so
    // it stays sharp and inside the area.
    const QRectF shape = area.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = continuousRect(shape, buttonRadius);

    QColor text = face.enabled ? ink : withAlpha(ink, 0.3);
    // A disabled prominent button falls through to the standard face with faded ink; its own fill
    // and text colour are not used.
    if (face.look == ButtonLook::prominent && face.enabled) {
        QColor fill = face.fill.isValid() ? face.fill : palette.color(QPalette::Highlight);
        fill.setAlpha(255);
        // Picked before the pressed darkening, so the text keeps its colour while the button is
        // held.
        text = face.textColor.isValid() ? face.textColor : readableOn(fill);
        if (face.pressed)
            fill = fill.darker(118);
        QLinearGradient sheen(shape.topLeft(), shape.bottomLeft());
        sheen.setColorAt(0, fill.lighter(106));
        sheen.setColorAt(1, fill);
        painter.fillPath(outline, sheen);
        painter.setPen(QPen(withAlpha(Qt::black, light ? 0.12 : 0.22), 1));
        painter.drawPath(outline);
    } else if (light) {
        painter.fillPath(outline, face.pressed ? QColor(228, 228, 232) : QColor(Qt::white));
        painter.setPen(QPen(withAlpha(Qt::black, 0.16), 1));
        painter.drawPath(outline);
    } else {
        painter.fillPath(outline, withAlpha(Qt::white, face.pressed ? 0.26 : 0.15));
        // Light catches the top edge of the face.
        QLinearGradient rim(shape.topLeft(), shape.bottomLeft());
        rim.setColorAt(0, withAlpha(Qt::white, 0.16));
        rim.setColorAt(1, withAlpha(Qt::white, 0.04));
        painter.setPen(QPen(QBrush(rim), 1));
        painter.drawPath(outline);
    }
    if (face.focused) {
        // On a face filled with the tint itself a tinted ring would vanish; its text colour shows.
        const bool filled = face.look == ButtonLook::prominent && face.enabled;
        painter.setPen(QPen(filled ? withAlpha(text, 0.85) : focusRing(palette), focusRingWidth));
        painter.drawPath(continuousRect(area.adjusted(1, 1, -1, -1), buttonRadius));
    }

    painter.setPen(text);
    painter.setFont(font);
    const QRectF label = area.adjusted(buttonHorizontalPadding, 0, -buttonHorizontalPadding, 0);
    const QString shown =
        QFontMetrics(font).elidedText(face.text, Qt::ElideRight, static_cast<int>(label.width()));
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

void ButtonFaceCache::paint(QPainter& painter, const QRect& area, const QPalette& palette,
                            const QFont& font, const ButtonFace& face) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The area's position is left out, so equal buttons on different rows share a pixmap. Anything
    // new that paintButton draws from must be added here, or an outdated face would be copied.
    const Key key{face.text,
                  static_cast<int>(face.look),
                  face.fill.rgba(),
                  face.textColor.rgba(),
                  face.enabled,
                  face.pressed,
                  face.focused,
                  area.width(),
                  area.height(),
                  ratio,
                  primary(palette).rgba(),
                  palette.color(QPalette::Active, QPalette::Highlight).rgba(),
                  font.key()};
    auto found = faces_.find(key);
    if (found == faces_.end()) {
        // A full cache is emptied as a whole; faces still in use are drawn again when next asked
        // for.
        if (faces_.size() >= limit)
            faces_.clear();
        // The pixmap is sized in device pixels: 80 x 29 at a ratio of 1.5 becomes 120 x 44.
        // Setting the ratio on it lets paintButton keep working in logical coordinates.
        QPixmap pixmap((QSizeF(area.size()) * ratio).toSize());
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined, and the rounded corners and translucent faces need
        // transparency beneath them.
        pixmap.fill(Qt::transparent);
        QPainter onPixmap(&pixmap);
        paintButton(onPixmap, QRectF(QPointF(0, 0), QSizeF(area.size())), palette, font, face);
        // The painter must let go of the pixmap before it is moved into the map.
        onPixmap.end();
        found = faces_.emplace(key, std::move(pixmap)).first;
    }
    painter.drawPixmap(area.topLeft(), found->second);
}

}  // namespace style

PushButton::PushButton(const QString& text, ButtonLook look, QWidget* parent)
    : QPushButton(text, parent), look_(look) {
    setFont(style::font(style::TextStyle::body));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // In a dialog Qt makes push buttons auto-default, so that Return can press them; this one opts
    // out.
    setAutoDefault(false);
}

// Unchanged colours cause no repaint. The size does not depend on them, so a repaint is enough
// when they do change.
void PushButton::setTint(const QColor& fill, const QColor& text) {
    if (fill_ == fill && text_ == text)
        return;
    fill_ = fill;
    text_ = text;
    update();
}

QSize PushButton::sizeHint() const {
    return style::buttonSize(font(), text());
}

void PushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style::ButtonFace face;
    face.look = look_;
    face.text = text();
    face.fill = fill_;
    face.textColor = text_;
    face.enabled = isEnabled();
    face.pressed = isDown();
    // A button with NoFocus can still be given the focus from code; it then shows no ring.
    face.focused = hasFocus() && focusPolicy() != Qt::NoFocus;
    style::paintButton(painter, QRectF(rect()), palette(), font(), face);
}

}  // namespace orvane
