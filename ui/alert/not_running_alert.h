// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;

namespace orvane {

class PushButton;

// Pivlo's word when Orvane is not running: on the program's dark material, the bold main text,
// the explanation beneath it, and OK, the default button, so Return answers it. A dialog window:
// it closes, but neither minimises nor maximises. It is as wide as keeps each sentence of the
// explanation on one or two lines.
class NotRunningAlert : public QDialog {
    Q_OBJECT

  public:
    static constexpr const char* mainText = "Orvane isn't running";
    static constexpr const char* informativeText =
        "Open Orvane first, then launch Pivlo. Reminders and coin rewards run through Orvane.";

    explicit NotRunningAlert(QWidget* parent = nullptr);

    QLabel* mainLabel() const { return main_; }
    QLabel* informativeLabel() const { return informative_; }
    PushButton* okButton() const { return ok_; }

  private:
    QLabel* main_;
    QLabel* informative_;
    PushButton* ok_;
};

}  // namespace orvane
