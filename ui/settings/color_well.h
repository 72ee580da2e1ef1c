// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <functional>

#include "core/records.h"

namespace orvane {

// A two-way colour binding over a pair of store operations: read gives the stored colour at full
// opacity; write converts a picked colour to sRGB and stores it, or drops it when the colour has
// no sRGB form, so the stored colour stays in effect.
struct ColorBinding {
    std::function<ThemeRGB()> get;
    std::function<void(const ThemeRGB&)> set;

    QColor read() const;
    void write(const QColor& picked) const;
};

// A colour picker row: the label leading, the colour well at the trailing end. A click opens the
// colour chooser without an opacity control; the colour is stored while it is being chosen, and
// Cancel stores the colour the chooser opened with again. The well always shows the stored
// colour: the owner calls update() when the store changes.
class ColorWell : public QAbstractButton {
    Q_OBJECT

  public:
    static constexpr int wellWidth = 44;
    static constexpr int wellHeight = 24;
    static constexpr int gap = 12;

    ColorWell(const QString& label, ColorBinding binding, QWidget* parent = nullptr);

    const ColorBinding& binding() const { return binding_; }
    QColor color() const { return binding_.read(); }

    // The chooser while it is open; nothing otherwise.
    QColorDialog* chooser() const { return chooser_; }
    void openChooser();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QRect well() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ColorBinding binding_;
    QPointer<QColorDialog> chooser_;
};

}  // namespace orvane
