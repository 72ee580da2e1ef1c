// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/layer_shell/panel_surface.h"

#include <QtWaylandClient/private/qwaylandscreen_p.h>
#include <QtWaylandClient/private/qwaylandwindow_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <QScreen>
#include <QWindow>

#include "platform/wayland/layer_shell/shell_integration.h"

namespace orvane::platform::wayland {

using QtWaylandClient::QWaylandWindow;

namespace {

::wl_output* outputOf(QWaylandWindow& window) {
    QtWaylandClient::QWaylandScreen* screen = window.waylandScreen();
    return screen != nullptr ? screen->output() : nullptr;
}

QRect screenGeometry(QWaylandWindow& window) {
    const QScreen* screen = window.window()->screen();
    return screen != nullptr ? screen->geometry() : window.geometry();
}

uint32_t anchorBits(Qt::Edges edges) {
    uint32_t bits = 0;
    if (edges & Qt::TopEdge)
        bits |= QtWayland::zwlr_layer_surface_v1::anchor_top;
    if (edges & Qt::BottomEdge)
        bits |= QtWayland::zwlr_layer_surface_v1::anchor_bottom;
    if (edges & Qt::LeftEdge)
        bits |= QtWayland::zwlr_layer_surface_v1::anchor_left;
    if (edges & Qt::RightEdge)
        bits |= QtWayland::zwlr_layer_surface_v1::anchor_right;
    return bits;
}

}  // namespace

PanelSurface::PanelSurface(ShellIntegration& shell, QWaylandWindow* window)
    : QWaylandShellSurface(window), shell_(shell), output_(outputOf(*window)) {
    init(shell.layerShell().get_layer_surface(window->wlSurface(), output_,
                                              QtWayland::zwlr_layer_shell_v1::layer_top,
                                              QStringLiteral("orvane")));
    // -1: placed against the output's own edges, whatever space other panels reserve, so the
    // surface covers exactly the rectangle the program computed from the screen.
    set_exclusive_zone(-1);
    set_keyboard_interactivity(keyboard_interactivity_none);
    ask(layerPlacement(window->geometry(), screenGeometry(*window)));
    // Qt commits the surface once the window is set up; that commit asks for the first configure.
}

PanelSurface::~PanelSurface() {
    if (isInitialized())
        destroy();
}

bool PanelSurface::handleExpose(const QRegion& region) {
    return configure_.holdExpose(region);
}

void PanelSurface::zwlr_layer_surface_v1_configure(uint32_t serial, uint32_t width,
                                                   uint32_t height) {
    pendingSize_ = QSize(static_cast<int>(width), static_cast<int>(height));
    configure_.arrived(*this, serial);
}

void PanelSurface::applyConfigure() {
    if (closed_)
        return;
    const std::optional<uint32_t> serial = configure_.take();
    if (!serial)
        return;
    // A zero side leaves the size to the client: the one it asked for.
    QSize size = pendingSize_;
    if (size.width() <= 0)
        size.setWidth(placed_.size.width());
    if (size.height() <= 0)
        size.setHeight(placed_.size.height());
    applying_ = true;
    if (size != window()->geometry().size())
        resizeFromApplyConfigure(size);
    applying_ = false;
    ack_configure(*serial);
}

void PanelSurface::setWindowGeometry(const QRect&) {
    place();
}

void PanelSurface::setWindowPosition(const QPoint&) {
    place();
}

void PanelSurface::place() {
    if (applying_ || closed_)
        return;
    QWaylandWindow* w = window();
    // A layer surface stays on the output it was made for: another screen needs a new one.
    if (outputOf(*w) != output_) {
        closed_ = true;
        shell_.renew(w->window(), true);
        return;
    }
    const LayerPlacement wanted = layerPlacement(w->geometry(), screenGeometry(*w));
    if (wanted == placed_)
        return;
    ask(wanted);
    w->commit();
}

void PanelSurface::ask(const LayerPlacement& placement) {
    placed_ = placement;
    set_size(static_cast<uint32_t>(placement.size.width()),
             static_cast<uint32_t>(placement.size.height()));
    set_anchor(anchorBits(placement.anchors));
    set_margin(placement.margins.top(), placement.margins.right(), placement.margins.bottom(),
               placement.margins.left());
}

void PanelSurface::zwlr_layer_surface_v1_closed() {
    if (closed_)
        return;
    closed_ = true;
    QWindowSystemInterface::handleExposeEvent(window()->window(), QRegion());
    shell_.renew(window()->window(), configure_.configured());
}

void PanelSurface::holdKeyboard() {
    if (keyboardHolds_++ == 0)
        setKeyboardInteractivity(true);
}

void PanelSurface::releaseKeyboard() {
    if (keyboardHolds_ > 0 && --keyboardHolds_ == 0)
        setKeyboardInteractivity(false);
}

void PanelSurface::setKeyboardInteractivity(bool wanted) {
    if (closed_)
        return;
    // Exclusive, not on_demand: a compositor gives on_demand focus only on a click on the
    // surface, and the click that opened the popup came before.
    set_keyboard_interactivity(wanted ? keyboard_interactivity_exclusive
                                      : keyboard_interactivity_none);
    window()->commit();
}

}  // namespace orvane::platform::wayland
