// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/panel_session.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QVariant>
#include <QWindow>
#include <filesystem>
#include <iostream>
#include <system_error>

#if ORVANE_LAYER_SHELL_PANEL
#include <qpa/qplatformnativeinterface.h>
#endif

#include "platform/linux/self_path.h"
#include "platform/wayland/layer_shell/panel_window.h"

namespace orvane::platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* pluginFile = "wayland-shell-integration/liborvane-layer-shell.so";
constexpr const char* buffersPluginFile =
    "wayland-graphics-integration-client/liborvane-software-buffers.so";

// The folder holding wayland-shell-integration/ for this executable: beside it in the build
// tree, or where the install rules put it relative to bin/.
fs::path pluginFolder(const fs::path& executable) {
    const fs::path folder = executable.parent_path();
    std::error_code ignored;
    for (const fs::path& candidate :
         {folder / ORVANE_PLUGINS_FROM_BUILD, folder / ORVANE_PLUGINS_FROM_BIN}) {
        if (fs::is_regular_file(candidate / pluginFile, ignored))
            return candidate.lexically_normal();
    }
    return {};
}

}  // namespace

bool layerShellPanelBuilt() {
    return ORVANE_LAYER_SHELL_PANEL != 0;
}

void prepareLayerShellPanel(const char* argv0) {
    // The kernel's word on where the program is; the command's own first argument only when
    // the kernel gives none, and only as an absolute path.
    fs::path executable = runningExecutable();
    if (executable.empty() && argv0 != nullptr && fs::path(argv0).is_absolute())
        executable = argv0;
    const fs::path folder = executable.empty() ? fs::path() : pluginFolder(executable);
    if (folder.empty()) {
        std::cerr << "Orvane: the Wayland panel plugin is not installed beside the program; the "
                     "bar is an ordinary window.\n";
        return;
    }
    QCoreApplication::addLibraryPath(QString::fromStdString(folder.string()));
    // Qt's own xdg-shell follows should the compositor offer no layer shell.
    qputenv("QT_WAYLAND_SHELL_INTEGRATION",
            QByteArray(wayland::shellIntegrationKey) + ";xdg-shell");
    // Qt keeps toplevels at their screen's corner, as Wayland gives clients no positions. The
    // panel's position is real (the compositor puts it where it asks) and its popups are placed
    // from it, so windows keep the positions the program gives them. Qt reads this when it
    // connects, before any window exists.
    qputenv("QT_WAYLAND_DISABLE_FIXED_POSITIONS", "1");
    // Every window paints in software: shared-memory buffers, no EGL or Mesa loaded for them.
    std::error_code ignored;
    if (fs::is_regular_file(folder / buffersPluginFile, ignored))
        qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", wayland::softwareBuffersKey);
}

void settleLayerShellPanel() {
#if ORVANE_LAYER_SHELL_PANEL
    if (QGuiApplication::platformName() != QLatin1String("wayland") ||
        !qEnvironmentVariableIsSet("QT_WAYLAND_SHELL_INTEGRATION"))
        return;
    // Qt sets up its shell integration when a window's resource is first asked for; the plugin's
    // start reads the three variables and clears them. A window that is never created will do.
    QWindow unshown;
    if (QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface())
        native->nativeResourceForWindow(QByteArrayLiteral("orvane-settle"), &unshown);
#endif
}

void markLayerShellPanel(QWindow& window) {
    window.setProperty(wayland::panelWindowProperty, true);
}

}  // namespace orvane::platform
