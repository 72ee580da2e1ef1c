// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "platform/input.h"
#include "platform/linux/x11_connection.h"

namespace orvane::platform {

// Input state of the whole session. Idle time comes from the X server's screen-saver extension;
// where it is missing, or under a Wayland session (where the X server sees only its own
// clients' input), from the desktop's idle monitor on the session bus (Mutter's IdleMonitor, then
// org.freedesktop.ScreenSaver). Create it after the QApplication.
class X11Input final : public Input {
  public:
    X11Input();

    // A very large value when no source answers, so that nobody counts as active by accident.
    double secondsSinceLastInput() const override;
    MouseButtons mouseButtons() const override;

  private:
    std::optional<double> screenSaverIdle() const;

    x11::Connection x11_;
    bool screenSaver_ = false;
    bool busFirst_ = false;
};

}  // namespace orvane::platform
