// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtWaylandClient/private/qwaylandshellsurface_p.h>

#include <QPointer>
#include <memory>

#include "platform/wayland/layer_shell/configure_state.h"
#include "platform/wayland/layer_shell/panel_geometry.h"
#include "qwayland-xdg-shell.h"

namespace orvane::platform::wayland {

class PanelSurface;
class ShellIntegration;

// A popup, menu or tool tip of the panel (or of one of its popups) as an xdg_popup of the
// panel's layer surface, at the place the program gave it beside its parent. A Qt::Popup grabs
// the pointer and keys, so a click outside closes it, and holds the panel's keyboard focus while
// it is open.
class PanelPopup final : public QtWaylandClient::QWaylandShellSurface,
                         public QtWayland::xdg_surface {
    Q_OBJECT

  public:
    PanelPopup(ShellIntegration& shell, QtWaylandClient::QWaylandWindow* window,
               QtWaylandClient::QWaylandWindow* parent);
    ~PanelPopup() override;

    bool isExposed() const override { return configure_.configured(); }
    bool handleExpose(const QRegion& region) override;
    void applyConfigure() override;
    void setWindowGeometry(const QRect& rect) override;
    void setWindowPosition(const QPoint& position) override;

    // The panel surface at the root of this popup's chain.
    PanelSurface* panel() const { return panel_; }
    ::xdg_surface* xdgSurface() { return xdg_surface::object(); }

  protected:
    void xdg_surface_configure(uint32_t serial) override;

  private:
    class Popup final : public QtWayland::xdg_popup {
      public:
        Popup(PanelPopup& owner, ::xdg_popup* popup) : xdg_popup(popup), owner_(owner) {}
        ~Popup() override;

      protected:
        void xdg_popup_configure(int32_t x, int32_t y, int32_t width, int32_t height) override;
        void xdg_popup_popup_done() override;

      private:
        PanelPopup& owner_;
    };

    // The window's frame in global coordinates.
    QRect frame();
    // Gives the surface its xdg_popup role beside the parent, at the window's place.
    void map();
    // Makes the popup again where the window moved or grew to.
    void follow();

    ShellIntegration& shell_;
    QPointer<QtWaylandClient::QWaylandWindow> parent_;
    PopupPlacement placed_;
    QPointer<PanelSurface> panel_;
    std::unique_ptr<Popup> popup_;
    QPoint configuredOffset_;
    bool hasConfiguredOffset_ = false;
    ConfigureState configure_;
    bool grabbing_ = false;
};

}  // namespace orvane::platform::wayland
