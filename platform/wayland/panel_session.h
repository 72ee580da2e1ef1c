// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

namespace orvane::platform {

// Whether this build has the layer-shell panel plugin (it needs Qt Wayland's private headers
// of exactly the installed version).
bool layerShellPanelBuilt();

// Call before QApplication, and only for a native Wayland session with the panel built: adds the
// plugin's folder, beside the executable in the build tree or in the installed layout, to Qt's
// library path, names the plugin Qt's shell integration and its neighbour, which keeps every
// window in shared-memory buffers, Qt's client buffer integration. Windows not marked as the
// panel stay ordinary xdg-shell windows. Where the plugin is not found nothing changes but one
// line on stderr: the bar is then an ordinary window.
void prepareLayerShellPanel(const char* argv0);

// Call once QApplication exists, before the program starts any other: has Qt read now what
// prepareLayerShellPanel set, which it would otherwise read only for the first window, and takes
// it out of the environment, so that no program started from Orvane inherits it.
void settleLayerShellPanel();

// Marks the window as the panel for the plugin: a layer surface on the top layer, anchored to the
// screen edge it lies along. Qt forgets the mark when it re-creates the window, so call it again
// after every re-creation (QEvent::WinIdChange). Harmless on any other platform.
void markLayerShellPanel(QWindow& window);

}  // namespace orvane::platform
