// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtWaylandClient/private/qwaylandshellsurface_p.h>

#include "platform/wayland/layer_shell/configure_state.h"
#include "platform/wayland/layer_shell/panel_geometry.h"
#include "qwayland-wlr-layer-shell-unstable-v1.h"

struct wl_output;

namespace orvane::platform::wayland {

class ShellIntegration;

// The panel's window as a layer surface on the top layer of its screen's output, covering the
// window's geometry within that screen. It reserves no space (other windows go under it, as on
// X11) and takes no keyboard focus, except while one of its popups is open.
class PanelSurface final : public QtWaylandClient::QWaylandShellSurface,
                           public QtWayland::zwlr_layer_surface_v1 {
    Q_OBJECT

  public:
    PanelSurface(ShellIntegration& shell, QtWaylandClient::QWaylandWindow* window);
    ~PanelSurface() override;

    bool isExposed() const override { return configure_.configured(); }
    bool handleExpose(const QRegion& region) override;
    void applyConfigure() override;
    void setWindowGeometry(const QRect& rect) override;
    void setWindowPosition(const QPoint& position) override;

    // While a popup that takes keys is open the panel asks for keyboard focus: a grabbing
    // popup's keys go where the focus was when the grab began. Ask before the grab.
    void holdKeyboard();
    void releaseKeyboard();

  protected:
    void zwlr_layer_surface_v1_configure(uint32_t serial, uint32_t width, uint32_t height) override;
    void zwlr_layer_surface_v1_closed() override;

  private:
    void place();
    // Size, anchors and margins, applied with the surface's next commit.
    void ask(const LayerPlacement& placement);
    void setKeyboardInteractivity(bool wanted);

    ShellIntegration& shell_;
    ::wl_output* output_ = nullptr;
    LayerPlacement placed_;
    QSize pendingSize_;
    ConfigureState configure_;
    bool applying_ = false;
    bool closed_ = false;
    int keyboardHolds_ = 0;
};

}  // namespace orvane::platform::wayland
