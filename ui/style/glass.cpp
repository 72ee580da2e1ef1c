// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/glass.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QResizeEvent>

#include "ui/style/backgrounds.h"
#include "ui/style/colors.h"
#include "ui/style/shapes.h"

namespace orvane {
namespace {

// A card is read as one item, a group named by the card, its controls inside it.
QAccessibleInterface* cardAccessible(const QString& /*key*/, QObject* object) {
    if (auto* card = qobject_cast<Glass*>(object))
        return new QAccessibleWidget(card, QAccessible::Grouping);
    // Qt asks the factory about other classes too; null leaves those to other factories.
    return nullptr;
}

}  // namespace

Glass::Glass(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    // The static's initialiser runs once, with the first card, so the factory is registered a
    // single time; the comma expression supplies a value because installFactory() returns none.
    static const bool installed = (QAccessible::installFactory(cardAccessible), true);
    (void)installed;
    column_->setContentsMargins(padding, padding, padding, padding);
}

// Looked up at each call and not stored, so a card given a new parent finds the nearest Backdrop
// above its new place.
Backdrop* Glass::backdrop() const {
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* found = qobject_cast<Backdrop*>(above))
            return found;
    }
    return nullptr;
}

void Glass::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Both outlines depend only on the size, so they are built here and reused by each paint.
    const QRectF area(QPointF(0, 0), QSizeF(event->size()));
    shape_ = style::continuousRect(area, radius);
    border_ = style::ContinuousOutline(area, radius, 1);
}

void Glass::paintEvent(QPaintEvent*) {
    Backdrop* behind = backdrop();
    // The text colour tells the scheme: dark text, with a lightness under 0.5, means a light one.
    const bool light = style::primary(palette()).lightnessF() < 0.5;
    QPainter painter(this);
    if (!behind) {
        painter.setRenderHint(QPainter::Antialiasing);
        drawFace(painter, nullptr, QPoint(), light);
        return;
    }
    // The offset belongs to the key because the frosted picture differs from place to place: a
    // card that moved needs another face, and cards alike in size but not in position can't share
    // one.
    const QPoint offset = mapTo(behind, QPoint(0, 0));
    const QPixmap& face = behind->face({size(), offset, light}, [&](QPainter& onFace) {
        drawFace(onFace, behind, offset, light);
    });
    painter.drawPixmap(0, 0, face);
}

// Paints in the card's own coordinates, onto the widget itself or onto a face the backdrop keeps.
void Glass::drawFace(QPainter& painter, Backdrop* behind, QPoint offset, bool light) {
    if (behind) {
        painter.fillPath(shape_, behind->frosted(offset));
        // The veil: a touch of white, a little more at the top, as light catches a pane.
        QLinearGradient veil(0, 0, 0, height());
        veil.setColorAt(0, QColor::fromRgbF(1, 1, 1, light ? 0.5f : 0.085f));
        veil.setColorAt(1, QColor::fromRgbF(1, 1, 1, light ? 0.38f : 0.045f));
        painter.fillPath(shape_, veil);
    } else {
        painter.fillPath(shape_, light ? QColor::fromRgbF(1, 1, 1, 0.55f)
                                       : QColor::fromRgbF(0.5f, 0.5f, 0.56f, 0.18f));
        if (grain_.isNull())
            grain_ = style::grainTile(64, 0.04);
        painter.fillPath(shape_, QBrush(grain_));
    }
    border_.fill(painter, QColor::fromRgbF(1, 1, 1, 0.12f));
}

Glass* glass(QWidget* content, QWidget* parent) {
    auto* card = new Glass(parent);
    card->column()->addWidget(content);
    return card;
}

}  // namespace orvane
