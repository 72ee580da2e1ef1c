// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QSizeF>
#include <QWidget>
#include <initializer_list>
#include <string>
#include <string_view>

class QPainter;

namespace orvane {

namespace style {
// Draws a symbol centred in the area, as SymbolLabel does, for views that paint their own faces.
void drawSymbol(QPainter& painter, const QRectF& area, std::string_view name, double points,
                const QColor& color);

// An icon of a symbol that lists the given square sizes and draws one, at 0.72 of its side, only
// when it is first asked for: each size loads a font engine of its own, and a status item draws
// the one or two its panel shows, or none where the desktop has no tray.
QIcon symbolIcon(std::string_view name, const QColor& color, std::initializer_list<int> sides);
}  // namespace style

// A system symbol drawn as a Material Icons glyph, centred in its frame. Without a colour of its
// own it takes the palette's primary colour, so it follows the scheme of whatever holds it.
class SymbolLabel : public QWidget {
  public:
    SymbolLabel(std::string_view name, double points, QWidget* parent = nullptr);

    const std::string& symbol() const { return name_; }
    double points() const { return points_; }
    QColor color() const { return color_; }

    void setSymbol(std::string_view name);
    void setPoints(double points);
    // An invalid colour means the palette's primary colour.
    void setColor(const QColor& color);
    // A fixed frame the glyph is centred in, as the views' "in a 44 × 44 frame"; an empty size
    // returns to the glyph's own box.
    void setFrame(const QSizeF& frame);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void refit();

    std::string name_;
    double points_;
    QColor color_;
    QSizeF frame_;
    QFont font_;
    QString glyph_;
    bool drawable_ = false;
};

// Emoji text in the colour emoji family, at a size in points.
class EmojiLabel : public QLabel {
  public:
    EmojiLabel(const QString& emoji, double points, QWidget* parent = nullptr);

    void setPoints(double points);
};

}  // namespace orvane
