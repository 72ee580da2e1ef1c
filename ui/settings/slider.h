// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>

namespace orvane {

// The toolkit's horizontal slider: a thin capsule track, filled with the tint up to a round knob.
// A press anywhere on the track moves the knob there and a drag follows the pointer; every change
// of value is reported while it moves (valueChanged), as the keys and the wheel do.
class Slider : public QSlider {
    Q_OBJECT

  public:
    static constexpr int knob = 18;
    static constexpr int trackThickness = 4;

    Slider(int minimum, int maximum, QWidget* parent = nullptr);

    // The value under a point of the track, in whole steps.
    int valueAt(int x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    double knobCentre() const;
};

}  // namespace orvane
