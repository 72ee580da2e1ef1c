// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QVBoxLayout>
#include <QWidget>
#include <string_view>

namespace orvane {

// The side of a popover that carries its arrow, which points at the face that opened it.
enum class ArrowEdge { top, leading, trailing, bottom };

// The arrow faces the bar: "Top", "Left" and "Right", compared exactly; anything else (the
// bottom bar's "Bottom", but also "left" or an empty text) is the bottom.
ArrowEdge arrowEdgeFor(std::string_view barEdge);

struct PopoverPlacement {
    QRect frame;      // global, the window's frame including the arrow
    int arrowCenter;  // along the arrow's side, from the frame's top or left
};

// Where a popover of the given size goes so its arrow tip touches the anchor's side that faces
// away from the bar, centred on the anchor and kept on the screen along that side.
PopoverPlacement placePopover(const QRect& anchor, const QSize& size, ArrowEdge edge,
                              const QRect& screen);

// A themed popup window with an arrow: a fixed-width body column on the popup colour. It closes
// on a click outside it, on Escape and when asked; a click on its own anchor closes it without
// reaching the anchor, so the anchor does not open it again at once. Up and Down move the focus
// through the body's controls from top to bottom, round at the ends, as in a menu.
class Popover : public QWidget {
    Q_OBJECT

  public:
    static constexpr int bodyWidth = 246;
    static constexpr int padding = 8;
    static constexpr int spacing = 2;
    static constexpr double radius = 10;
    static constexpr int arrowLength = 9;
    static constexpr int arrowWidth = 20;
    static constexpr int gap = 2;

    explicit Popover(QWidget* anchor);

    ArrowEdge arrowEdge() const { return edge_; }
    void setArrowEdge(ArrowEdge edge);
    // The popup colour and whether it is light (dark text, light scheme inside).
    void setLook(const QColor& background, bool light, const QPalette& palette);

    // Replaces the body's content; the old content is deleted once control returns to the event
    // loop, so a row may replace the popup it sits in from its own click.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    QWidget* body() const { return body_; }

    // Sizes the window to its content and puts it by the anchor; shows it when asked.
    void fit();
    void open();

    // The arrow's tip, in the popover's coordinates.
    QPointF arrowTip() const;

    // The controls the keyboard reaches, top to bottom.
    QList<QWidget*> stops() const;
    // Moves the focus to the next (or previous) stop; from none, to the first (or last).
    void step(bool down);

  signals:
    void closed();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QRect bodyRect() const;
    void reshape();

    QPointer<QWidget> anchor_;
    QWidget* body_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    ArrowEdge edge_ = ArrowEdge::bottom;
    int arrowCenter_ = bodyWidth / 2;
    QColor background_;
    QColor border_;
    QPainterPath shape_;
    QPainterPath outline_;
};

}  // namespace orvane
