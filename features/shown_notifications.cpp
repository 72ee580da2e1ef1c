// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shown_notifications.h"

#include "features/text.h"

namespace orvane {

// Copies the notification, replaces only the body with the result of text::shown, then forwards it
// to desktop_.
void ShownNotifications::post(const platform::Notification& notification) {
    platform::Notification shown = notification;
    shown.body = text::shown(notification.body);
    desktop_.post(shown);
}

}  // namespace orvane
