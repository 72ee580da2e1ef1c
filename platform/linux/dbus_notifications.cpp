// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus_notifications.h"

#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/pivlo_signal.h"

namespace orvane::platform {

// Turns a Notification into one Notify call on the session bus and sends it without waiting.
// post() builds the hints first, then the call, passing the body through escapeMarkup() on the
// way. No state changes between calls, so each notification stands alone, and without a bus
// connection it is dropped.
std::string escapeMarkup(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    // One pass over the input means the ampersands of inserted entities are not escaped again:
    // "a&b" becomes "a&amp;b" and nothing more.
    for (const char character : text) {
        switch (character) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            // Bytes of multi-byte UTF-8 characters never equal the ASCII characters above, so they
            // pass through unchanged.
            default:
                escaped += character;
        }
    }
    return escaped;
}

DbusNotifications::DbusNotifications(QDBusConnection bus, int expireTimeoutMs)
    : bus_(std::move(bus)), expireTimeoutMs_(expireTimeoutMs) {}

void DbusNotifications::post(const Notification& notification) {
    if (!bus_.isConnected()) {
        return;
    }
    // The desktop entry's ID, and the icon's name in the theme.
    const QString id = QString::fromUtf8(appId.data(), qsizetype(appId.size()));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), id);
    hints.insert(QStringLiteral("x-orvane-occurrence-id"),
                 QString::fromStdString(notification.identifier));
    // The sound's value is not sent; it merely decides whether the hint is present.
    if (!notification.sound.empty()) {
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Order and types must match Notify's signature. The 0u is the number of the notification to
    // replace, where zero asks for a new one, and it must be unsigned. The empty list means no
    // action buttons.
    call << QStringLiteral("Orvane") << 0u << id << QString::fromStdString(notification.title)
         << QString::fromStdString(escapeMarkup(notification.body)) << QStringList() << hints
         << expireTimeoutMs_;
    // The reply (the notification's number, or an error) is of no use: it is dropped.
    bus_.send(call);
}

}  // namespace orvane::platform
