// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace orvane {

// The toolkit's divider: a 1-point line in the primary colour at a low opacity, across the
// column (or row) that holds it.
class Divider : public QWidget {
  public:
    static constexpr double opacity = 0.16;
    static constexpr int margin = 4;

    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::Orientation orientation_;
};

}  // namespace orvane
