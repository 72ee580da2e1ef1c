// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QPainterPath>

#include "ui/style/shapes.h"

namespace orvane {

// The toolkit's single-line text field: a rounded, faintly filled face with a 1-point border,
// ringed with the window's tint while it has the focus. Text, placeholder and selection take the
// palette of whatever holds it.
class TextField : public QLineEdit {
    Q_OBJECT

  public:
    static constexpr double radius = 7;
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 5;

    explicit TextField(const QString& placeholder = QString(), QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPainterPath shape_;
    style::ContinuousOutline border_;
    style::ContinuousOutline ring_;
};

}  // namespace orvane
