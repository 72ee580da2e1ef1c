// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace orvane {

// The bar's window: frameless, translucent, never taking focus, and a dock window to the window
// manager (on all desktops, above normal windows, skipped by taskbars). Qt forgets the dock type
// whenever it re-creates the native window, so it is applied again each time.
class FloatingPanel final : public QWidget {
    Q_OBJECT

  public:
    FloatingPanel();

    void setContent(QWidget* content);

  protected:
    bool event(QEvent* event) override;
};

}  // namespace orvane
