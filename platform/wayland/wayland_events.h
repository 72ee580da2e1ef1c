// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace orvane::platform {

class WaylandConnection;

// Runs the connection's handlers when the compositor writes, from Qt's event loop: no timer and
// no polling. A connection the compositor broke is listened to no more.
class WaylandEvents final : public QObject {
    Q_OBJECT

  public:
    explicit WaylandEvents(WaylandConnection& connection);

  private:
    void readable();

    WaylandConnection& connection_;
    std::unique_ptr<QSocketNotifier> reads_;
};

}  // namespace orvane::platform
