// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

namespace orvane {

// A scroll indicator in the desktop's overlay manner: no arrows and no track, only a thin capsule
// in the primary colour that thickens while the pointer is over it. Dragging it scrolls; a click
// beside it jumps there; the wheel scrolls as usual. Give it to a scrolling area with
// setVerticalScrollBar (or setHorizontalScrollBar).
class ScrollIndicator : public QScrollBar {
    Q_OBJECT

  public:
    static constexpr int extent = 12;
    static constexpr int thickness = 6;
    static constexpr int hoveredThickness = 8;
    static constexpr int inset = 2;
    static constexpr int minimumLength = 28;

    explicit ScrollIndicator(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The capsule's place along the bar, in the bar's coordinates; empty when nothing scrolls.
    QRect thumb() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    int length() const;
    int along(const QPoint& point) const;
    int thumbLength() const;
    void scrollTo(int thumbStart);

    bool hovered_ = false;
    int grab_ = -1;  // where along the capsule it was taken, while dragged
};

}  // namespace orvane
