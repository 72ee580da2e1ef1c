// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/popover.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "ui/style/shapes.h"

namespace orvane {
namespace {

// Places and shapes a frameless popup whose body and arrow form one painted outline. The centre of
// it is fit(): it measures the layout, has placePopover() work out the frame and the arrow's
// position beside the anchor, moves the window and calls reshape(), which rebuilds the path, the
// border and the mask. Opening leads to fit(), as do a new arrow side, new content and layout
// requests while the window is visible. Hiding is what emits closed(), so the owner learns of it
// whichever way the popover went away.
constexpr int screenMargin = 6;

bool horizontalArrow(ArrowEdge edge) {
    return edge == ArrowEdge::top || edge == ArrowEdge::bottom;
}

// The arrow's base stays on the straight side or the flat start of a corner.
int clampArrow(int center, int length) {
    const int reach = static_cast<int>(Popover::radius) + Popover::arrowWidth / 2;
    // A side shorter than two reaches leaves std::clamp() without a valid range, so the arrow goes
    // to its middle. With a reach of 20 on a side of 100, a centre of 5 becomes 20.
    return reach * 2 > length ? length / 2 : std::clamp(center, reach, length - reach);
}

}  // namespace

// The arrow sits on the side facing the bar: a bar at the top gets a popover below it with its
// arrow on top. The match is exact, and other text, the empty string included, gives the bottom.
ArrowEdge arrowEdgeFor(std::string_view barEdge) {
    if (barEdge == "Top")
        return ArrowEdge::top;
    if (barEdge == "Left")
        return ArrowEdge::leading;
    if (barEdge == "Right")
        return ArrowEdge::trailing;
    return ArrowEdge::bottom;
}

PopoverPlacement placePopover(const QRect& anchor, const QSize& size, ArrowEdge edge,
                              const QRect& screen) {
    const int w = size.width(), h = size.height();
    QRect frame(QPoint(0, 0), size);
    int along = 0;
    if (horizontalArrow(edge)) {
        const int centre = anchor.x() + anchor.width() / 2;
        // Centred on the anchor, then pushed back inside the screen. On a screen from 0 to 1920, a
        // centre of 1900 and a width of 260 ask for 1770 and get 1920 - 6 - 260 = 1654, and the
        // arrow moves to 1900 - 1654 = 246 before its own clamping. The inner max() keeps the
        // upper limit from falling below the lower one when the popover is wider than the screen.
        const int left = std::clamp(
            centre - w / 2, screen.left() + screenMargin,
            std::max(screen.left() + screenMargin, screen.x() + screen.width() - screenMargin - w));
        const int top = edge == ArrowEdge::bottom ? anchor.y() - Popover::gap - h
                                                  : anchor.y() + anchor.height() + Popover::gap;
        frame.moveTo(left, top);
        along = clampArrow(centre - left, w);
    } else {
        const int centre = anchor.y() + anchor.height() / 2;
        const int top = std::clamp(
            centre - h / 2, screen.top() + screenMargin,
            std::max(screen.top() + screenMargin, screen.y() + screen.height() - screenMargin - h));
        // A leading arrow is on the left side, so the popover lies to the right of its anchor.
        const int left = edge == ArrowEdge::leading ? anchor.x() + anchor.width() + Popover::gap
                                                    : anchor.x() - Popover::gap - w;
        frame.moveTo(left, top);
        along = clampArrow(centre - top, h);
    }
    return {frame, along};
}

Popover::Popover(QWidget* anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      anchor_(anchor),
      body_(new QWidget(this)),
      column_(new QVBoxLayout(body_)) {
    setAttribute(Qt::WA_TranslucentBackground);
    body_->setFixedWidth(bodyWidth);
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(0);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->addWidget(body_);
    // Must follow the creation of the outer layout, whose margins it sets.
    setArrowEdge(ArrowEdge::bottom);
}

void Popover::setArrowEdge(ArrowEdge edge) {
    edge_ = edge;
    const int a = arrowLength;
    // The margin on the arrow's side is the strip the arrow is drawn in; bodyRect() takes the same
    // margins off again.
    layout()->setContentsMargins(edge == ArrowEdge::leading ? a : 0, edge == ArrowEdge::top ? a : 0,
                                 edge == ArrowEdge::trailing ? a : 0,
                                 edge == ArrowEdge::bottom ? a : 0);
    if (isVisible())
        fit();
    else
        reshape();
}

void Popover::setLook(const QColor& background, bool light, const QPalette& palette) {
    background_ = background;
    border_ = light ? QColor(0, 0, 0, 30) : QColor(255, 255, 255, 36);
    setPalette(palette);
    update();
}

void Popover::setContent(QWidget* content) {
    if (content_) {
        // Hidden at once so the layout stops counting it, but deleted later, because the call may
        // come from a click on a row inside this very content.
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    if (content_)
        column_->addWidget(content_);
    if (isVisible()) {
        // At once rather than from the layout's queued show, so the keyboard can move into it.
        if (content_)
            content_->show();
        fit();
    }
}

QRect Popover::bodyRect() const {
    const QMargins m = layout()->contentsMargins();
    return rect().marginsRemoved(m);
}

void Popover::fit() {
    QLayout* outer = layout();
    // Applies pending layout changes first, so the size measured is that of the present content.
    outer->activate();
    const int a = arrowLength;
    // The body's width is fixed, so an arrow at the side adds its length here; one at the top or
    // bottom enters the height through the layout's margins.
    const int w = bodyWidth + (horizontalArrow(edge_) ? 0 : a);
    const int h = outer->hasHeightForWidth() ? outer->totalHeightForWidth(w)
                                             : outer->totalSizeHint().height();
    const QSize size(w, h);
    if (!anchor_) {
        resize(size);
        return;
    }
    const QRect anchor(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    const QScreen* screen =
        anchor_->screen() ? anchor_->screen() : QGuiApplication::primaryScreen();
    const QRect bounds = screen ? screen->geometry() : QRect(QPoint(0, 0), QSize(1 << 14, 1 << 14));
    const PopoverPlacement placement = placePopover(anchor, size, edge_, bounds);
    // Stored before setGeometry(), whose resize event may already run reshape(). The call after it
    // covers an arrow that moved while the size stayed the same, when no resize event comes.
    arrowCenter_ = placement.arrowCenter;
    setGeometry(placement.frame);
    reshape();
}

void Popover::open() {
    // Only the click that closed it on its own anchor is swallowed; a click elsewhere that closes
    // it still reaches what it landed on.
    setAttribute(Qt::WA_NoMouseReplay, false);
    // Fitted while still hidden, so it appears in place instead of jumping there.
    fit();
    show();
    raise();
}

QPointF Popover::arrowTip() const {
    switch (edge_) {
        case ArrowEdge::top:
            return {static_cast<double>(arrowCenter_), 0};
        case ArrowEdge::bottom:
            return {static_cast<double>(arrowCenter_), static_cast<double>(height())};
        case ArrowEdge::leading:
            return {0, static_cast<double>(arrowCenter_)};
        case ArrowEdge::trailing:
            return {static_cast<double>(width()), static_cast<double>(arrowCenter_)};
    }
    return {};
}

void Popover::reshape() {
    const QRectF body = bodyRect();
    QPainterPath shape = style::continuousRect(body, radius);
    // The arrow: a triangle from the body's side to the tip, its point softened.
    const QPointF tip = arrowTip();
    const double half = arrowWidth / 2.0;
    // The arrow's base reaches one point into the body, so the two shapes truly overlap and join
    // without a seam.
    const double overlap = 1;
    QPointF baseA, baseB, nearA, nearB;
    if (horizontalArrow(edge_)) {
        // The sign leads from the tip towards the body: for a bottom arrow y falls, so -1. The
        // straight sides stop 1.8 points before the tip and the curve between them has the tip as
        // its control point, so the arrow really ends 0.9 points short of it.
        const double sign = edge_ == ArrowEdge::bottom ? -1 : 1;
        const double baseY = tip.y() + sign * (arrowLength + overlap);
        baseA = {tip.x() - half - overlap, baseY};
        baseB = {tip.x() + half + overlap, baseY};
        nearA = {tip.x() - 2.2, tip.y() + sign * 1.8};
        nearB = {tip.x() + 2.2, tip.y() + sign * 1.8};
    } else {
        const double sign = edge_ == ArrowEdge::trailing ? -1 : 1;
        const double baseX = tip.x() + sign * (arrowLength + overlap);
        baseA = {baseX, tip.y() - half - overlap};
        baseB = {baseX, tip.y() + half + overlap};
        nearA = {tip.x() + sign * 1.8, tip.y() - 2.2};
        nearB = {tip.x() + sign * 1.8, tip.y() + 2.2};
    }
    QPainterPath arrow;
    arrow.moveTo(baseA);
    arrow.lineTo(nearA);
    arrow.quadTo(tip, nearB);
    arrow.lineTo(baseB);
    arrow.closeSubpath();
    // Merged into a single outline, or the border would also run across the arrow's base.
    shape_ = shape.united(arrow).simplified();

    QPainterPathStroker inner;
    // The stroke is centred on the edge, and the intersection keeps its inner half: a border one
    // point wide, inside the shape.
    inner.setWidth(2);
    outline_ = shape_.intersected(inner.createStroke(shape_));
    // The mask reaches a pixel beyond the shape, so a compositor keeps the smooth edge; without
    // one the edge pixels show as a hairline, not as a cut staircase. A Wayland mask shapes only
    // the input, and painting clipped to it would leave the last frame's pixels outside it (a
    // ghost of the arrow's old side): there the translucent window is its own shape, and a click
    // beside the shape closes it as one outside does.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        clearMask();
    } else {
        QPainterPathStroker outer;
        outer.setWidth(2);
        setMask(QRegion(shape_.united(outer.createStroke(shape_)).toFillPolygon().toPolygon()));
    }
    update();
}

bool Popover::event(QEvent* event) {
    // The base class goes first, so the layout has dealt with the request before the window is
    // measured. This is how content that grows or shrinks while open gets a new size and place.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible())
        fit();
    return handled;
}

void Popover::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reshape();
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape_, background_);
    painter.fillPath(outline_, border_);
}

void Popover::mousePressEvent(QMouseEvent* event) {
    // Tested against the shape, so the clear corners and the strip beside the arrow count as
    // outside.
    if (shape_.contains(event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    // Replayed to the anchor, this press would click the face and open the popover again at once.
    if (anchor_ && anchor_->rect().contains(anchor_->mapFromGlobal(global)))
        setAttribute(Qt::WA_NoMouseReplay);
    close();
}

QList<QWidget*> Popover::stops() const {
    QList<QWidget*> found;
    if (!content_)
        return found;
    for (QWidget* child : content_->findChildren<QWidget*>()) {
        // Visibility is asked relative to the popover, so rows count even before the window itself
        // is shown.
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(this) && child->isEnabled())
            found.append(child);
    }
    // The search returns children in tree order, not by position. A stable sort on y puts them top
    // to bottom and keeps the tree order of controls at the same height.
    std::stable_sort(found.begin(), found.end(), [this](QWidget* a, QWidget* b) {
        return a->mapTo(this, QPoint()).y() < b->mapTo(this, QPoint()).y();
    });
    return found;
}

void Popover::step(bool down) {
    const QList<QWidget*> all = stops();
    if (all.isEmpty())
        return;
    const qsizetype at = all.indexOf(focusWidget());
    const qsizetype count = all.size();
    // With no stop focused, down starts at the first and up at the last. Going up adds count - 1
    // instead of subtracting 1, which never turns negative: from index 0 of 4, (0 + 3) % 4 = 3.
    qsizetype next = 0;
    if (at < 0)
        next = down ? 0 : count - 1;
    else
        next = (at + (down ? 1 : count - 1)) % count;
    // The reason matters: a MenuRow lights up for these but not for a focus given by the mouse.
    all[next]->setFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void Popover::keyPressEvent(QKeyEvent* event) {
    // Keys the focused row doesn't take travel up to here, which is how the arrows work from any
    // row that ignores them.
    switch (event->key()) {
        case Qt::Key_Escape:
            close();
            return;
        case Qt::Key_Down:
        case Qt::Key_Up:
            step(event->key() == Qt::Key_Down);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void Popover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit closed();
}

}  // namespace orvane
