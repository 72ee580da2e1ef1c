// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/style/shapes.h"

namespace orvane {

class Backdrop;

// The translucent card: 15 points of padding around its content, a frosted material clipped to a
// continuous rounded rectangle of radius 15, and a 1-point white border at 12 % drawn inside.
//
// The material: placed anywhere inside a Backdrop (OrvaneBackground, PanelBackground), the card
// shows that background blurred and grained under itself, a real frosted view of what lies
// behind it within the window, then a thin veil that lifts it off the background. Elsewhere (no
// Backdrop above it) it falls back to the veil over a grain, which reads as the same material.
class Glass : public QWidget {
    Q_OBJECT

  public:
    static constexpr int padding = 15;
    static constexpr double radius = 15;

    explicit Glass(QWidget* parent = nullptr);

    // The column the content goes in.
    QVBoxLayout* column() const { return column_; }

    // The background the card frosts, or none.
    Backdrop* backdrop() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void drawFace(QPainter& painter, Backdrop* behind, QPoint offset, bool light);

    QVBoxLayout* column_;
    QPainterPath shape_;
    style::ContinuousOutline border_;
    QImage grain_;
};

// Wraps the content in a Glass card and returns the card, which owns the content.
Glass* glass(QWidget* content, QWidget* parent = nullptr);

}  // namespace orvane
