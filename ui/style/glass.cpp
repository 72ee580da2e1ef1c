#include "ui/style/glass.h"

#include <QPainter>
#include <QResizeEvent>

#include "ui/style/backgrounds.h"
#include "ui/style/colors.h"
#include "ui/style/shapes.h"

namespace orvane {

Glass::Glass(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(padding, padding, padding, padding);
}

Backdrop* Glass::backdrop() const {
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* found = qobject_cast<Backdrop*>(above))
            return found;
    }
    return nullptr;
}

void Glass::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRectF area(QPointF(0, 0), QSizeF(event->size()));
    shape_ = style::continuousRect(area, radius);
    border_ = style::continuousBorder(area, radius, 1);
}

void Glass::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lightScheme = style::primary(palette()).lightnessF() < 0.5;

    if (Backdrop* behind = backdrop()) {
        const QPixmap& frosted = behind->frosted();
        QBrush view(frosted);
        const QPoint offset = mapTo(behind, QPoint(0, 0));
        view.setTransform(QTransform::fromTranslate(-offset.x(), -offset.y()));
        painter.fillPath(shape_, view);
        // The veil: a touch of white, a little more at the top, as light catches a pane.
        QLinearGradient veil(0, 0, 0, height());
        veil.setColorAt(0, QColor::fromRgbF(1, 1, 1, lightScheme ? 0.5f : 0.085f));
        veil.setColorAt(1, QColor::fromRgbF(1, 1, 1, lightScheme ? 0.38f : 0.045f));
        painter.fillPath(shape_, veil);
    } else {
        painter.fillPath(shape_, lightScheme ? QColor::fromRgbF(1, 1, 1, 0.55f)
                                             : QColor::fromRgbF(0.5f, 0.5f, 0.56f, 0.18f));
        if (grain_.isNull())
            grain_ = style::grainTile(64, 0.04);
        painter.fillPath(shape_, QBrush(grain_));
    }
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.12f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border_);
}

Glass* glass(QWidget* content, QWidget* parent) {
    auto* card = new Glass(parent);
    card->column()->addWidget(content);
    return card;
}

}  // namespace orvane
