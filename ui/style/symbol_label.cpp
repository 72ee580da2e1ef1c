// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/symbol_label.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "ui/style/colors.h"
#include "ui/style/symbols.h"

namespace orvane {
namespace style {
namespace {

// Paints named symbols as font glyphs along three routes: drawSymbol writes into a caller's
// painter, the icon engine calls it to fill a pixmap cache, and SymbolLabel paints itself. Where
// symbolsDrawable says the symbol font cannot be used, drawDot stands in on every route. The label
// keeps its font, text and drawable flag from the last refit, so the symbol font has to be loaded
// before labels are built. The emoji label shares none of this and only sets its font.
void drawDot(QPainter& painter, const QRectF& area, double points, const QColor& color) {
    // No symbol font on this system: a small dot keeps the place without a missing-glyph box.
    const double radius = points * 0.18;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(area.center(), radius, radius);
    painter.restore();
}

class SymbolIconEngine : public QIconEngine {
  public:
    SymbolIconEngine(std::string name, QColor color, std::vector<int> sides)
        : name_(std::move(name)), color_(std::move(color)), sides_(std::move(sides)) {}

    // The copy takes the pixmaps drawn so far with it; they are implicitly shared, so no pixels
    // are duplicated here.
    QIconEngine* clone() const override { return new SymbolIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : sides_)
            sizes.append(QSize(side, side));
        return sizes;
    }

    // The largest square that fits, whether or not it is among the listed sides: a 40 × 24 request
    // gives 24 × 24.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        // A side not seen before gets a null pixmap here, which marks it as not yet drawn. The
        // side alone is a sufficient key because name and colour are fixed at construction and
        // mode and state do not alter the drawing.
        auto& drawn = drawn_[side];
        if (drawn.isNull()) {
            drawn = QPixmap(side, side);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            // For a side of 22 this asks for 15.84 points, which symbolFont turns into 19 pixels,
            // leaving a margin around the glyph.
            drawSymbol(painter, drawn.rect(), name_, side * 0.72, color_);
        }
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

  private:
    std::string name_;
    QColor color_;
    std::vector<int> sides_;
    std::map<int, QPixmap> drawn_;
};

}  // namespace

// The QIcon takes ownership of the engine. The sides are only advertised; nothing is drawn until a
// pixmap is requested.
QIcon symbolIcon(std::string_view name, const QColor& color, std::initializer_list<int> sides) {
    return QIcon(new SymbolIconEngine(std::string(name), color, std::vector<int>(sides)));
}

void drawSymbol(QPainter& painter, const QRectF& area, std::string_view name, double points,
                const QColor& color) {
    const QFont font = symbolFont(points);
    if (!symbolsDrawable()) {
        drawDot(painter, area, points, color);
        return;
    }
    painter.save();
    painter.setPen(color);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, symbolText(name));
    painter.restore();
}

}  // namespace style

SymbolLabel::SymbolLabel(std::string_view name, double points, QWidget* parent)
    : QWidget(parent), name_(name), points_(points) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refit();
}

// The size hint depends on the point size and frame, not on the glyph, so a repaint is enough and
// the layout is left alone.
void SymbolLabel::setSymbol(std::string_view name) {
    if (name_ == name)
        return;
    name_ = std::string(name);
    glyph_ = style::symbolText(name_);
    update();
}

void SymbolLabel::setPoints(double points) {
    if (points_ == points)
        return;
    points_ = points;
    refit();
}

void SymbolLabel::setColor(const QColor& color) {
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void SymbolLabel::setFrame(const QSizeF& frame) {
    if (frame_ == frame)
        return;
    frame_ = frame;
    refit();
}

// The font must be set before updateGeometry, since sizeHint reads its pixel size. The drawable
// flag is also sampled only here, so setSymbol and setColor never change it.
void SymbolLabel::refit() {
    font_ = style::symbolFont(points_);
    glyph_ = style::symbolText(name_);
    drawable_ = style::symbolsDrawable();
    updateGeometry();
    update();
}

QSize SymbolLabel::sizeHint() const {
    // A frame with either side at zero or below counts as empty, as does the default one. The
    // glyph's box is then a square of the font's pixel size: 20 points give 24 × 24.
    if (!frame_.isEmpty())
        return frame_.toSize();
    const int side = font_.pixelSize();
    return {side, side};
}

void SymbolLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The palette is read at each paint, so a label without its own colour needs no stored copy to
    // keep current.
    const QColor ink = color_.isValid() ? color_ : style::primary(palette());
    if (!drawable_) {
        style::drawDot(painter, QRectF(rect()), points_, ink);
        return;
    }
    painter.setPen(ink);
    painter.setFont(font_);
    painter.drawText(rect(), Qt::AlignCenter, glyph_);
}

EmojiLabel::EmojiLabel(const QString& emoji, double points, QWidget* parent)
    : QLabel(emoji, parent) {
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setPoints(points);
}

void EmojiLabel::setPoints(double points) {
    setFont(style::emojiFont(points));
}

}  // namespace orvane
