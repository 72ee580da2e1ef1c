// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

namespace orvane {

// A switch with its label: the label leading, the switch at the trailing end, and a click
// anywhere on the row flips it. The owner writes the store on clicked(bool) and then shows the
// stored value again with setChecked, so a refused write never leaves the switch showing a lie.
class Toggle : public QAbstractButton {
    Q_OBJECT

  public:
    static constexpr int trackWidth = 36;
    static constexpr int trackHeight = 20;
    static constexpr int knobInset = 2;
    static constexpr int gap = 12;
    // Beyond the track, where its focus ring is drawn.
    static constexpr int ringRoom = 2;

    explicit Toggle(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where the switch is drawn, in the row's coordinates.
    QRect track() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvane
