// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <string>
#include <string_view>

namespace orvane {

// A borderless button that shows only a system symbol, with a faint round highlight while the
// pointer is over it or it is pressed. Destructive buttons draw their symbol in red.
class SymbolButton : public QAbstractButton {
    Q_OBJECT

  public:
    static constexpr int side = 24;

    SymbolButton(std::string_view symbol, double points, bool destructive,
                 QWidget* parent = nullptr);

    const std::string& symbol() const { return symbol_; }
    bool destructive() const { return destructive_; }

    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    std::string symbol_;
    double points_;
    bool destructive_;
    bool hovered_ = false;
};

}  // namespace orvane
