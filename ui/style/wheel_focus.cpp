// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/wheel_focus.h"

#include <QEvent>
#include <QWidget>

namespace orvane::style {
namespace {

class WheelGate final : public QObject {
  public:
    explicit WheelGate(QWidget& control) : QObject(&control), control_(control) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &control_ || event->type() != QEvent::Wheel || control_.hasFocus())
            return false;
        // Filtered but not accepted: the application hands the wheel on to the parents.
        event->ignore();
        return true;
    }

  private:
    QWidget& control_;
};

}  // namespace

void wheelOnlyWithFocus(QWidget& control) {
    if (control.focusPolicy() == Qt::WheelFocus)
        control.setFocusPolicy(Qt::StrongFocus);
    control.installEventFilter(new WheelGate(control));
}

}  // namespace orvane::style
