// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/session_bus_connect.h"

#include <QDBusConnection>

namespace orvane::platform {

// Opens the shared session bus connection on a thread started here; the destructor joins it, so it
// may block until connecting has finished.
SessionBusConnect::SessionBusConnect() : connector_([] { QDBusConnection::sessionBus(); }) {}

SessionBusConnect::~SessionBusConnect() {
    connector_.join();
}

}  // namespace orvane::platform
