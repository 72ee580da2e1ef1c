// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtWaylandClient/private/qwaylandshellsurface_p.h>

#include <QRegion>
#include <cstdint>
#include <optional>

namespace orvane::platform::wayland {

// The configure rule every shell surface follows: nothing is drawn before the first configure is
// acknowledged, so Qt's expose waits for it; the first configure is applied at once (it is the
// expose), later ones when Qt is not painting.
class ConfigureState {
  public:
    bool configured() const { return configured_; }

    // Keeps an expose that came too early; true when it was kept.
    bool holdExpose(const QRegion& region);
    // A configure event with its serial; the surface's applyConfigure() follows.
    void arrived(QtWaylandClient::QWaylandShellSurface& surface, uint32_t serial);
    // The serial applyConfigure() is to acknowledge, or nothing when it is acknowledged already.
    std::optional<uint32_t> take();

  private:
    uint32_t pending_ = 0;
    uint32_t applied_ = 0;
    bool configured_ = false;
    QRegion held_;
};

}  // namespace orvane::platform::wayland
