// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/layer_shell/panel_popup.h"

#include <QtWaylandClient/private/qwaylanddisplay_p.h>
#include <QtWaylandClient/private/qwaylandinputdevice_p.h>
#include <QtWaylandClient/private/qwaylandsurface_p.h>
#include <QtWaylandClient/private/qwaylandwindow_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

#include "platform/wayland/layer_shell/panel_geometry.h"
#include "platform/wayland/layer_shell/panel_surface.h"
#include "platform/wayland/layer_shell/shell_integration.h"

namespace orvane::platform::wayland {

using QtWaylandClient::QWaylandWindow;

namespace {

// Moves Qt's idea of what is under the pointer from one window to another: the compositor sends
// no enter or leave when a grab starts or ends.
void movePointer(QWindow* from, QWindow* to) {
    QWindowSystemInterface::handleLeaveEvent(from);
    if (to != nullptr)
        QWindowSystemInterface::handleEnterEvent(to, to->mapFromGlobal(QCursor::pos()),
                                                 QCursor::pos());
}

}  // namespace

PanelPopup::PanelPopup(ShellIntegration& shell, QWaylandWindow* window, QWaylandWindow* parent)
    : QWaylandShellSurface(window), shell_(shell), parent_(parent) {
    auto* parentPanel = qobject_cast<PanelSurface*>(parent->shellSurface());
    auto* parentPopup = qobject_cast<PanelPopup*>(parent->shellSurface());
    panel_ = parentPanel != nullptr ? parentPanel : parentPopup->panel();
    QtWaylandClient::QWaylandDisplay* display = window->display();
    grabbing_ = window->window()->type() == Qt::Popup && display->lastInputDevice() != nullptr;
    // The compositor keeps the keyboard where it was when the grab starts.
    if (grabbing_ && panel_)
        panel_->holdKeyboard();
    map();
    parent->addChildPopup(window);
    if (grabbing_ && QGuiApplication::topLevelAt(QCursor::pos()) == parent->window())
        movePointer(parent->window(), window->window());
}

QRect PanelPopup::frame() {
    return window()->windowContentGeometry().translated(window()->geometry().topLeft());
}

void PanelPopup::map() {
    QWaylandWindow* parent = parent_;
    auto* parentPanel = qobject_cast<PanelSurface*>(parent->shellSurface());
    auto* parentPopup = qobject_cast<PanelPopup*>(parent->shellSurface());
    init(shell_.popupShell().get_xdg_surface(window()->wlSurface()));
    placed_ = popupPlacement(parent->geometry(), frame());
    QtWayland::xdg_positioner positioner(shell_.popupShell().create_positioner());
    positioner.set_size(placed_.size.width(), placed_.size.height());
    positioner.set_anchor_rect(placed_.anchorRect.x(), placed_.anchorRect.y(),
                               placed_.anchorRect.width(), placed_.anchorRect.height());
    positioner.set_anchor(QtWayland::xdg_positioner::anchor_top_left);
    positioner.set_gravity(QtWayland::xdg_positioner::gravity_bottom_right);
    positioner.set_offset(placed_.offset.x(), placed_.offset.y());
    // The program keeps its popups on the screen already; sliding only mends what it missed.
    positioner.set_constraint_adjustment(QtWayland::xdg_positioner::constraint_adjustment_slide_x |
                                         QtWayland::xdg_positioner::constraint_adjustment_slide_y);
    popup_ = std::make_unique<Popup>(
        *this, get_popup(parentPopup != nullptr ? parentPopup->xdgSurface() : nullptr,
                         positioner.object()));
    positioner.destroy();
    if (parentPanel != nullptr)
        parentPanel->get_popup(popup_->object());
    QtWaylandClient::QWaylandDisplay* display = window()->display();
    if (grabbing_ && display->lastInputDevice() != nullptr)
        popup_->grab(display->lastInputDevice()->wl_seat(), display->lastInputSerial());
}

void PanelPopup::follow() {
    if (!configure_.configured() || !parent_ ||
        popupPlacement(parent_->geometry(), frame()) == placed_)
        return;
    // An xdg_popup cannot move before xdg_wm_base 3 (reposition): the popup that grew or moved
    // (a popover whose content changed) is unmapped and made again at its new place.
    popup_.reset();
    xdg_surface::destroy();
    QtWaylandClient::QWaylandSurface* surface = window()->waylandSurface();
    surface->attach(nullptr, 0, 0);
    surface->commit();
    configure_ = ConfigureState();
    map();
    surface->commit();
}

PanelPopup::~PanelPopup() {
    popup_.reset();
    if (isInitialized())
        destroy();
    if (parent_)
        parent_->removeChildPopup(window());
    if (grabbing_) {
        if (panel_)
            panel_->releaseKeyboard();
        movePointer(window() != nullptr ? window()->window() : nullptr,
                    QGuiApplication::topLevelAt(QCursor::pos()));
    }
}

PanelPopup::Popup::~Popup() {
    if (isInitialized())
        destroy();
}

void PanelPopup::Popup::xdg_popup_configure(int32_t x, int32_t y, int32_t, int32_t) {
    owner_.configuredOffset_ = QPoint(x, y);
    owner_.hasConfiguredOffset_ = true;
}

void PanelPopup::Popup::xdg_popup_popup_done() {
    owner_.window()->window()->close();
}

bool PanelPopup::handleExpose(const QRegion& region) {
    return configure_.holdExpose(region);
}

void PanelPopup::xdg_surface_configure(uint32_t serial) {
    configure_.arrived(*this, serial);
}

void PanelPopup::applyConfigure() {
    const std::optional<uint32_t> serial = configure_.take();
    if (!serial)
        return;
    // Where the compositor put the popup, should it have had to slide it onto the screen: Qt
    // maps the pointer through the window's position.
    if (hasConfiguredOffset_ && parent_) {
        const QPoint at = parent_->geometry().topLeft() + configuredOffset_;
        if (at != window()->geometry().topLeft())
            repositionFromApplyConfigure(at);
        hasConfiguredOffset_ = false;
    }
    ack_configure(*serial);
}

void PanelPopup::setWindowGeometry(const QRect& rect) {
    set_window_geometry(rect.x(), rect.y(), rect.width(), rect.height());
    follow();
}

void PanelPopup::setWindowPosition(const QPoint&) {
    follow();
}

}  // namespace orvane::platform::wayland
