// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtWaylandClient/private/qwaylandshellintegrationplugin_p.h>

#include "platform/wayland/layer_shell/shell_integration.h"

namespace orvane::platform::wayland {

class LayerShellPlugin final : public QtWaylandClient::QWaylandShellIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandShellIntegrationFactoryInterface_iid FILE
                      "orvane-layer-shell.json")

  public:
    QtWaylandClient::QWaylandShellIntegration* create(const QString&, const QStringList&) override {
        // Both arguments are ignored, as there is one integration to make. The caller takes
        // ownership, and nothing is bound to the compositor until initialize() runs on the new
        // object.
        return new ShellIntegration();
    }
};

}  // namespace orvane::platform::wayland

#include "plugin.moc"
