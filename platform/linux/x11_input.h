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
    // Asks only when the last answer, aged by the time since, no longer settles it: while
    // someone is at the machine that is once every few minutes instead of at every tick.
    bool inputWithin(double seconds) const override;
    MouseButtons mouseButtons() const override;

  private:
    std::optional<double> screenSaverIdle() const;

    struct Reading {
        double age;
        double at;  // CLOCK_BOOTTIME seconds, which run on while the computer sleeps
    };
    mutable std::optional<Reading> lastReading_;

    x11::Connection x11_;
    bool screenSaver_ = false;
    bool busFirst_ = false;
};

}  // namespace orvane::platform
