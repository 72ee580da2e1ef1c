// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/wayland_input.h"

#include <wayland-client.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "platform/wayland/wayland_connection.h"

namespace orvane::platform {

namespace {

// Tells how long ago the last input was, from the compositor's idle and resume reports. The
// constructor binds a seat and one of two idle protocols, with this object as listener data;
// reports then come back through self() to idled() and resumed(), which set or clear the time kept
// in IdleState. They arrive only while the connection's events are dispatched. Without a
// notification object, secondsSinceLastInput() asks the fallback instead.
WaylandInput& self(void* data) {
    return *static_cast<WaylandInput*>(data);
}

const ext_idle_notification_v1_listener notificationListener{
    .idled = [](void* data, ext_idle_notification_v1*) { self(data).idled(); },
    .resumed = [](void* data, ext_idle_notification_v1*) { self(data).resumed(); },
};

const org_kde_kwin_idle_timeout_listener kdeTimeoutListener{
    .idle = [](void* data, org_kde_kwin_idle_timeout*) { self(data).idled(); },
    .resumed = [](void* data, org_kde_kwin_idle_timeout*) { self(data).resumed(); },
};

}  // namespace

double IdleState::secondsSinceLastInput(double uptime) const {
    if (!idledAt_)
        return 0;
    // With a timeout of 60, idled at uptime 1000 and asked at 1030, this gives 60 + 30 = 90. The
    // max keeps the answer from falling below the timeout.
    return timeout_ + std::max(0.0, uptime - *idledAt_);
}

WaylandInput::WaylandInput(WaylandConnection& connection, double limit, const Clock& clock,
                           const Input& fallback)
    : connection_(connection), clock_(clock), fallback_(fallback), state_(limit) {
    seat_ = static_cast<wl_seat*>(connection_.bind(wl_seat_interface, 1));
    // Both protocols watch a seat, so without one notified() stays false and the fallback answers.
    if (seat_ == nullptr)
        return;
    const auto milliseconds = static_cast<std::uint32_t>(std::lround(limit * 1000));
    notifier_ =
        static_cast<ext_idle_notifier_v1*>(connection_.bind(ext_idle_notifier_v1_interface, 1));
    if (notifier_ != nullptr) {
        notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, milliseconds, seat_);
        ext_idle_notification_v1_add_listener(notification_, &notificationListener, this);
    } else {
        kdeIdle_ =
            static_cast<org_kde_kwin_idle*>(connection_.bind(org_kde_kwin_idle_interface, 1));
        if (kdeIdle_ != nullptr) {
            kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, milliseconds);
            org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &kdeTimeoutListener, this);
        }
    }
    // Sends the queued requests now, so the compositor starts timing without waiting for a later
    // flush.
    connection_.flush();
}

WaylandInput::~WaylandInput() {
    if (notification_ != nullptr)
        ext_idle_notification_v1_destroy(notification_);
    if (notifier_ != nullptr)
        ext_idle_notifier_v1_destroy(notifier_);
    if (kdeTimeout_ != nullptr)
        org_kde_kwin_idle_timeout_release(kdeTimeout_);
    if (kdeIdle_ != nullptr)
        org_kde_kwin_idle_destroy(kdeIdle_);
    if (seat_ != nullptr)
        wl_seat_destroy(seat_);
    // The destroy requests are only queued until this flush.
    connection_.flush();
}

double WaylandInput::secondsSinceLastInput() const {
    if (!notified())
        return fallback_.secondsSinceLastInput();
    return state_.secondsSinceLastInput(clock_.uptime());
}

}  // namespace orvane::platform
