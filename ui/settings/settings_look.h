// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include "ui/style/push_button.h"

class QLabel;
class QWidget;

namespace orvane::settings {

// Whether the palette is a light scheme's (dark primary text).
bool lightScheme(const QPalette& palette);

// The toolkit's red, for controls with the destructive role.
QColor destructive(bool light);

// A caption or note that wraps within its column, in the secondary colour.
QLabel* note(const QString& text, QWidget* parent = nullptr);

// A push button with the destructive role: its title in red.
class DestructiveButton : public PushButton {
    Q_OBJECT

  public:
    explicit DestructiveButton(const QString& text, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvane::settings
