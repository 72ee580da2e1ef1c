// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>

#include "platform/notifications.h"

namespace orvane::platform {

// Notifications through org.freedesktop.Notifications.Notify on the session bus: app name
// "Orvane", app icon "app.orvane.Orvane" (the program's icon in the theme), the title as summary,
// the body escaped for the servers that read markup, the "desktop-entry" hint naming Orvane's
// entry, the identifier in the hint "x-orvane-occurrence-id", and for any non-empty sound the theme
// sound "message-new-instant" (the sound-name hint: the desktop picks the file). The call is sent
// without waiting for the answer; with no server on the bus it fails on its own, silently.
class DbusNotifications final : public Notifications {
  public:
    // expireTimeoutMs: -1 lets the server decide, as Orvane does; tests shorten it.
    explicit DbusNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                               int expireTimeoutMs = -1);

    void requestPermission() override {}
    void post(const Notification& notification) override;

  private:
    QDBusConnection bus_;
    int expireTimeoutMs_;
};

// The text with & < > " ' written as entities, so a server that reads markup shows it as typed.
std::string escapeMarkup(const std::string& text);

}  // namespace orvane::platform
