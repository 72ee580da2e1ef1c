// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/style/popover.h"

namespace orvane {

class SymbolLabel;
class TextBlock;

namespace bar {

// A system symbol centred in the bar's 44-point square, in the palette's primary colour unless
// given one.
SymbolLabel* symbolFace(std::string_view symbol, double points, const QColor& color = QColor());

// One entry of a tile's context menu.
struct ContextEntry {
    QString title;
    std::function<void()> action;
};

// A plain-style button: its face is drawn as it is, nothing behind it; it dims while pressed.
// A right click opens the context menu of the entries, when there are any, from the button toward
// the screen (as the bar's popovers open) just past the bar's edge, not at the pointer.
class FaceButton : public QAbstractButton {
  public:
    using Entries = std::function<std::vector<ContextEntry>()>;
    // The side of the menu that faces the bar, asked when the menu opens.
    using Side = std::function<ArrowEdge()>;

    explicit FaceButton(QWidget* face, QWidget* parent = nullptr);

    QWidget* face() const { return face_; }
    void setContextEntries(Entries entries, Side side) {
        entries_ = std::move(entries);
        side_ = std::move(side);
    }
    std::vector<ContextEntry> contextEntries() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // Where the context menu of that size goes, in global coordinates.
    QPoint menuPosition(const QSize& size) const;

    QWidget* face_;
    Entries entries_;
    Side side_;
};

// A hairline between the fixed items and the strip: 1 × 29 in a row, 30 × 1 in a column.
class Separator : public QWidget {
  public:
    explicit Separator(QWidget* parent = nullptr);
    void setVertical(bool vertical);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The planner button's face: the dice in a 44-point square and, when reminders are due, their
// count on a purple circle at its top-right corner.
class PlannerFace : public QWidget {
  public:
    explicit PlannerFace(double points, QWidget* parent = nullptr);

    void setPoints(double points);
    // Repaints only when the count shown changes.
    void setCount(std::int64_t count);
    std::int64_t count() const { return count_; }
    // The badge's text, empty when there is no badge.
    QString badgeText() const;
    QRect badgeRect() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double points_;
    std::int64_t count_ = 0;
};

// A group's face in a row: its symbol and its name on one line, 6 points of padding at the sides.
class GroupFace : public QWidget {
  public:
    GroupFace(const std::string& symbol, const QString& name, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string symbol_;
    QString name_;
};

// The battery level: the battery symbol beside the percentage in a row, above it in a column.
class BatteryItem : public QWidget {
  public:
    explicit BatteryItem(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setVertical(bool vertical);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRectF symbolRect() const;
    QRectF textRect() const;

    QString text_;
    bool vertical_ = false;
};

}  // namespace bar
}  // namespace orvane
