// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace orvane {

// The bar's window: frameless, translucent, never taking focus, and a dock window to the window
// manager (on all desktops, above normal windows, skipped by taskbars); on Wayland the panel of the
// layer-shell plugin instead. Qt forgets the dock type (and the panel mark) whenever it re-creates
// the native window, so it is applied again each time.
class FloatingPanel final : public QWidget {
    Q_OBJECT

  public:
    FloatingPanel();

    void setContent(QWidget* content);

  protected:
    bool event(QEvent* event) override;
};

}  // namespace orvane
