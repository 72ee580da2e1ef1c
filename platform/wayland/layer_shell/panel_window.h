// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane::platform::wayland {

// The dynamic property of a QWindow that asks the layer-shell plugin to make the window the
// panel; the program sets it, the plugin reads it when the window's surface is created.
inline constexpr char panelWindowProperty[] = "_orvane_layer_shell_panel";

// The shell-integration key the plugin answers to (its JSON metadata says the same).
inline constexpr char shellIntegrationKey[] = "orvane-layer-shell";

// The client-buffer-integration key of the plugin that keeps every window in shared memory (its
// JSON metadata says the same).
inline constexpr char softwareBuffersKey[] = "orvane-software-buffers";

}  // namespace orvane::platform::wayland
