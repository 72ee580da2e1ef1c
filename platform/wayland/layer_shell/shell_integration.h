// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtWaylandClient/private/qwaylandshellintegration_p.h>

#include <QPointer>
#include <memory>

#include "qwayland-wlr-layer-shell-unstable-v1.h"
#include "qwayland-xdg-shell.h"

class QWindow;

namespace orvane::platform::wayland {

class LayerShell final : public QtWayland::zwlr_layer_shell_v1 {
  public:
    using zwlr_layer_shell_v1::zwlr_layer_shell_v1;
    ~LayerShell() override;
};

// The plugin's own xdg_wm_base, for the panel's popups; Qt's xdg-shell keeps one of its own.
class PopupShell final : public QtWayland::xdg_wm_base {
  public:
    using xdg_wm_base::xdg_wm_base;
    ~PopupShell() override;

  protected:
    void xdg_wm_base_ping(uint32_t serial) override { pong(serial); }
};

// Qt 6.4 applies one shell integration to every window of the process. This one gives the
// window marked as the panel a layer surface and the popups and tool tips that hang from it
// xdg_popups of that surface; every other window is left to Qt's own xdg-shell integration, so
// it stays an ordinary xdg_toplevel (or a popup of one).
class ShellIntegration final : public QtWaylandClient::QWaylandShellIntegration {
  public:
    ShellIntegration();
    ~ShellIntegration() override;

    bool initialize(QtWaylandClient::QWaylandDisplay* display) override;
    QtWaylandClient::QWaylandShellSurface* createShellSurface(
        QtWaylandClient::QWaylandWindow* window) override;
    void* nativeResourceForWindow(const QByteArray& resource, QWindow* window) override;

    LayerShell& layerShell() { return *layerShell_; }
    PopupShell& popupShell() { return *popupShell_; }

    // The compositor closed the panel's layer surface (its output went away, or it chose to):
    // the window gets a new surface on the next turn of the loop, or, when the closed surface
    // was never shown, once the screens change.
    void renew(QWindow* window, bool wasShown);

  private:
    std::unique_ptr<QtWaylandClient::QWaylandShellIntegration> toplevels_;
    std::unique_ptr<LayerShell> layerShell_;
    std::unique_ptr<PopupShell> popupShell_;
};

}  // namespace orvane::platform::wayland
