// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/layer_shell/configure_state.h"

#include <QtWaylandClient/private/qwaylandwindow_p.h>

namespace orvane::platform::wayland {

// Returning false means the expose was not kept: a configure was already taken, or the region is
// empty. A later early expose replaces the kept region rather than joining it.
bool ConfigureState::holdExpose(const QRegion& region) {
    if (configured_ || region.isEmpty())
        return false;
    held_ = region;
    return true;
}

void ConfigureState::arrived(QtWaylandClient::QWaylandShellSurface& surface, uint32_t serial) {
    pending_ = serial;
    QtWaylandClient::QWaylandWindow* window = surface.window();
    if (!configured_) {
        surface.applyConfigure();
        // Read after applyConfigure(), which may have resized the window. The whole window is
        // exposed, so this replaces any region kept earlier.
        held_ = QRegion(QRect(QPoint(), window->geometry().size()));
    } else {
        window->applyConfigureWhenPossible();
    }
    if (!held_.isEmpty()) {
        window->handleExpose(held_);
        held_ = QRegion();
    }
}

std::optional<uint32_t> ConfigureState::take() {
    // Both serials start at 0, so a call before any configure gives nothing, as does a second call
    // for the same serial.
    if (pending_ == applied_)
        return std::nullopt;
    applied_ = pending_;
    configured_ = true;
    return applied_;
}

}  // namespace orvane::platform::wayland
