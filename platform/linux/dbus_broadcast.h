// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/broadcast.h"

class QDBusMessage;

namespace orvane::platform {

// Broadcasts as D-Bus traffic on the session bus (names in platform/pivlo_signal.h):
// - a notification is the signal broadcastInterface.broadcastMember on broadcastPath, with the
//   notification's name as its one string argument; a signal with any other argument, or more
//   than one, is ignored;
// - the application identifier is a bus name, requested without queueing, so a second start
//   is refused it at once;
// - an activation request is the standard org.freedesktop.Application.Activate call (an empty
//   platform-data map) to that name at broadcastPath, the call GApplication-based launchers
//   make too; the owner answers it at once, before calling back.
// Every call to the bus daemon waits at most two seconds. Create it on the main thread:
// callbacks run on the thread the object lives on.
class DbusBroadcast final : public QObject, public Broadcast {
    Q_OBJECT

  public:
    explicit DbusBroadcast(QDBusConnection bus = QDBusConnection::sessionBus());
    ~DbusBroadcast() override;

    bool claimName() override;
    void observe(std::string_view name, std::function<void()> receive) override;
    void onActivationRequest(std::function<void()> activate) override;
    bool ownerRunning() const override;
    void post(std::string_view name) override;
    void requestActivation() override;

  private slots:
    void deliver(const QDBusMessage& message);

  private:
    class ApplicationObject;

    // Waits for the daemon to answer a call, which it does only after it has routed every
    // message this connection sent before.
    void flush() const;

    QDBusConnection bus_;
    bool listening_ = false;
    bool claimed_ = false;
    std::map<std::string, std::function<void()>, std::less<>> observers_;
    std::function<void()> activate_;
    std::unique_ptr<ApplicationObject> application_;
};

}  // namespace orvane::platform
