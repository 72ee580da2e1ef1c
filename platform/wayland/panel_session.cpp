// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/panel_session.h"

namespace orvane::platform {

// Until the layer-shell panel lands, no build has it.
bool layerShellPanelBuilt() {
    return false;
}

void prepareLayerShellPanel(const char* /*argv0*/) {}

}  // namespace orvane::platform
