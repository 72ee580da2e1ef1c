// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

#include "platform/input.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_idle_alarm.h"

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
    // someone is at the machine that is once every few minutes instead of at every tick. Once
    // the server has said the session is idle, an alarm on its idle counter tells when input
    // comes, and nothing is asked until then.
    bool inputWithin(double seconds) const override;
    MouseButtons mouseButtons() const override;

  private:
    std::optional<double> screenSaverIdle() const;
    // From the first source that answers; `fromServer` says whether that was the X server, the
    // one whose idle counter the alarm watches. Under Wayland the X server sees only its own
    // clients' input, so its answer there never counts as the server's.
    std::optional<double> idle(bool& fromServer) const;
    // Asks and keeps the answer as the last reading, taken at `now`.
    double ask(double now, bool& fromServer) const;

    mutable std::optional<x11::IdleReading> lastReading_;
    // Set while the last answer, from the server, was "idle for at least idleLimit_" and the
    // alarm, armed before that question, has not gone off.
    mutable bool idleUntilAlarm_ = false;
    mutable double idleLimit_ = 0;
    mutable std::unique_ptr<x11::IdleAlarm> alarm_;
    mutable bool alarmTried_ = false;

    x11::Connection x11_;
    bool screenSaver_ = false;
    bool busFirst_ = false;
};

}  // namespace orvane::platform
