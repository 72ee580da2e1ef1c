// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/wayland_events.h"

#include "platform/wayland/wayland_connection.h"

namespace orvane::platform {

WaylandEvents::WaylandEvents(WaylandConnection& connection) : connection_(connection) {
    if (connection_.broken())
        return;
    reads_ = std::make_unique<QSocketNotifier>(connection_.fd(), QSocketNotifier::Read);
    connect(reads_.get(), &QSocketNotifier::activated, this, &WaylandEvents::readable);
    // What arrived with the first answers waits in the queue already.
    connection_.dispatch();
}

void WaylandEvents::readable() {
    if (!connection_.dispatch())
        reads_->setEnabled(false);
}

}  // namespace orvane::platform
