// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace orvane::testing_support {

// Notches of a mouse wheel (positive: away from the user) over the middle of a widget, handed on
// as the application hands on a real wheel: to the widget, then to each parent in turn while none
// accepts it. (An event sent by a program is not handed on by the application itself.)
inline void wheelOver(QWidget& widget, int notches) {
    QPointF local = QRectF(widget.rect()).center();
    const QPointF global = widget.mapToGlobal(local);
    for (QWidget* receiver = &widget; receiver != nullptr; receiver = receiver->parentWidget()) {
        QWheelEvent event(local, global, QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        event.ignore();
        QApplication::sendEvent(receiver, &event);
        if (event.isAccepted() || receiver->isWindow())
            break;
        local += receiver->pos();
    }
    QApplication::processEvents();
}

}  // namespace orvane::testing_support
