// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/layer_shell/shell_integration.h"

#include <QtWaylandClient/private/qwaylanddisplay_p.h>
#include <QtWaylandClient/private/qwaylandshellintegrationfactory_p.h>
#include <QtWaylandClient/private/qwaylandwindow_p.h>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/wayland/layer_shell/panel_popup.h"
#include "platform/wayland/layer_shell/panel_surface.h"
#include "platform/wayland/layer_shell/panel_window.h"

namespace orvane::platform::wayland {

using QtWaylandClient::QWaylandWindow;

namespace {

Q_LOGGING_CATEGORY(layerShellLog, "orvane.layershell")

// The newest versions this plugin speaks: on_demand keyboard focus came with layer-shell 4.
constexpr uint32_t layerShellVersion = 4;
// Kept below 3, the version that brought reposition, so PanelPopup::follow() moves a popup by
// making it again.
constexpr uint32_t xdgShellVersion = 2;

bool isPanel(const QWaylandWindow& window) {
    // A window without the property gives an invalid QVariant, which reads as false, so ordinary
    // windows need not set it.
    return window.window()->property(panelWindowProperty).toBool();
}

// True when the window's surface is one of this plugin's two kinds. PanelPopup's constructor
// relies on it: a parent that is not a PanelSurface is used as a PanelPopup without a check.
bool ownSurface(const QWaylandWindow* window) {
    if (window == nullptr)
        return false;
    QObject* surface = window->shellSurface();
    return qobject_cast<PanelSurface*>(surface) != nullptr ||
           qobject_cast<PanelPopup*>(surface) != nullptr;
}

}  // namespace

LayerShell::~LayerShell() {
    // The destroy request came with layer-shell 3; sending it on an older binding would be a
    // protocol error that ends the connection.
    if (isInitialized() && version() >= 3)
        destroy();
}

PopupShell::~PopupShell() {
    if (isInitialized())
        destroy();
}

ShellIntegration::ShellIntegration() = default;
ShellIntegration::~ShellIntegration() = default;

bool ShellIntegration::initialize(QtWaylandClient::QWaylandDisplay* display) {
    // Qt reads the client buffer integration when a window or the program first asks for it;
    // asking here reads it while the variable is still set. All three are read by now, and
    // programs started from the bar must not inherit them.
    display->clientBufferIntegration();
    qunsetenv("QT_WAYLAND_SHELL_INTEGRATION");
    qunsetenv("QT_WAYLAND_DISABLE_FIXED_POSITIONS");
    qunsetenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION");
    // Qt's own xdg-shell integration serves the windows that are neither the panel nor its popups;
    // createShellSurface() falls through to it.
    toplevels_.reset(QtWaylandClient::QWaylandShellIntegrationFactory::create(
        QStringLiteral("xdg-shell"), display));
    if (!toplevels_) {
        qCWarning(layerShellLog) << "Qt's xdg-shell integration did not start";
        return false;
    }
    // Takes the first global of each interface, at the lower of the two versions: an offer of 5 is
    // bound as 4, an offer of 1 as 1. Binding above the offered version is a protocol error.
    for (const auto& global : display->globals()) {
        if (global.interface == QLatin1String(LayerShell::interface()->name) && !layerShell_) {
            layerShell_ = std::make_unique<LayerShell>(display->wl_registry(), global.id,
                                                       std::min(global.version, layerShellVersion));
        } else if (global.interface == QLatin1String(PopupShell::interface()->name) &&
                   !popupShell_) {
            popupShell_ = std::make_unique<PopupShell>(display->wl_registry(), global.id,
                                                       std::min(global.version, xdgShellVersion));
        }
    }
    if (!layerShell_ || !popupShell_) {
        // Qt goes on to the next integration named in the variable, its own xdg-shell.
        qCWarning(layerShellLog) << "the compositor offers no zwlr_layer_shell_v1";
        return false;
    }
    return true;
}

QtWaylandClient::QWaylandShellSurface* ShellIntegration::createShellSurface(
    QWaylandWindow* window) {
    if (isPanel(*window))
        return new PanelSurface(*this, window);
    const Qt::WindowType type = window->window()->type();
    // A popup or tool tip becomes a PanelPopup only when its transient parent already has a
    // surface of this plugin. With no parent, or an ordinary window as parent, it goes to
    // xdg-shell below.
    if (type == Qt::Popup || type == Qt::ToolTip) {
        QWaylandWindow* parent = window->transientParent();
        if (ownSurface(parent))
            return new PanelPopup(*this, window, parent);
    }
    return toplevels_->createShellSurface(window);
}

void* ShellIntegration::nativeResourceForWindow(const QByteArray& resource, QWindow* window) {
    return toplevels_->nativeResourceForWindow(resource, window);
}

// Hiding and showing the window makes Qt drop its shell surface and ask createShellSurface() for a
// new one. A window that is gone or hidden by the time this runs is left alone.
void ShellIntegration::renew(QWindow* window, bool wasShown) {
    QPointer<QWindow> target(window);
    auto again = [target] {
        if (target && target->isVisible()) {
            target->hide();
            target->show();
        }
    };
    if (wasShown) {
        // Queued, not run here: PanelSurface calls renew() from its own methods, and hiding the
        // window at once would delete that surface while it is still running.
        QTimer::singleShot(0, target, again);
        return;
    }
    qCWarning(layerShellLog) << "the panel's surface was closed before it was shown; waiting "
                                "for the screens to change";
    // One try per change of the screens, whichever comes first.
    auto* waiter = new QObject(target);
    // The three signals share one signature, so one loop connects them. The waiter is the window's
    // child, so its connections end with the window.
    for (auto signal : {&QGuiApplication::screenAdded, &QGuiApplication::screenRemoved,
                        &QGuiApplication::primaryScreenChanged}) {
        QObject::connect(qGuiApp, signal, waiter, [waiter, again] {
            waiter->deleteLater();
            // deleteLater() acts only once control is back in the event loop, so the connections
            // are cut now. If removing a screen also changes the primary one, the second signal
            // finds nothing connected and the window is renewed once.
            QObject::disconnect(qGuiApp, nullptr, waiter, nullptr);
            again();
        });
    }
}

}  // namespace orvane::platform::wayland
