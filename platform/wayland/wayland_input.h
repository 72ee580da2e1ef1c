// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/input.h"

struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace orvane::platform {

class WaylandConnection;

// What an idle notification with one timeout tells of the last input. The compositor reports
// only crossings: idled once the seat had no input for the timeout, resumed at the next input.
// So while the seat is not idle the last input lies within the timeout, and is answered as
// now (0); once idle it lay the timeout before the idled report.
class IdleState {
  public:
    explicit IdleState(double timeout) : timeout_(timeout) {}

    void idled(double uptime) { idledAt_ = uptime; }
    void resumed() { idledAt_.reset(); }

    double secondsSinceLastInput(double uptime) const;

  private:
    double timeout_;
    std::optional<double> idledAt_;
};

// Input of a Wayland session: idle time from the compositor's idle notifications
// (ext-idle-notify, else KDE's org_kde_kwin_idle), asked for with the activity limit as their
// timeout so the answer is exact at the one point that counts; where the compositor offers
// neither, the fallback's answer (the desktop's idle monitor on the session bus). The mouse
// buttons of other clients cannot be read on Wayland: none is ever down.
class WaylandInput final : public Input {
  public:
    // limit: seconds without input after which the session counts as idle. The clock gives the
    // uptime the reports are timed with; clock and fallback must outlive this object.
    WaylandInput(WaylandConnection& connection, double limit, const Clock& clock,
                 const Input& fallback);
    WaylandInput(const WaylandInput&) = delete;
    WaylandInput& operator=(const WaylandInput&) = delete;
    WaylandInput(WaylandInput&&) = delete;
    WaylandInput& operator=(WaylandInput&&) = delete;
    ~WaylandInput() override;

    // Whether the compositor reports idleness itself.
    bool notified() const { return notification_ != nullptr || kdeTimeout_ != nullptr; }

    double secondsSinceLastInput() const override;
    MouseButtons mouseButtons() const override { return {}; }

    // For the protocol handlers.
    void idled() { state_.idled(clock_.uptime()); }
    void resumed() { state_.resumed(); }

  private:
    WaylandConnection& connection_;
    const Clock& clock_;
    const Input& fallback_;
    IdleState state_;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* notifier_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
};

}  // namespace orvane::platform
