// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane::platform {

// Whether this build has the layer-shell panel.
bool layerShellPanelBuilt();

// Before the QApplication, once the session was chosen as Wayland: readies the bar's
// layer-shell surface.
void prepareLayerShellPanel(const char* argv0);

}  // namespace orvane::platform
