// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus_broadcast.h"

#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "platform/pivlo_signal.h"

namespace orvane::platform {

namespace {

// Carries named notifications and activation requests between processes over the session bus, and
// uses ownership of one bus name to tell whether this process is the main instance. The receiving
// side calls claimName() and observe(), after which bus signals reach deliver(), which looks the
// name up in observers_, and Activate calls reach the exported ApplicationObject. The sending side
// uses post() and requestActivation(), which both end in flush(). The flags listening_ and
// claimed_ record what was set up on the bus, so the destructor undoes just that. Without a bus
// the senders do nothing and claimName() lets the caller go on.
constexpr int daemonTimeoutMs = 2000;
constexpr unsigned doNotQueue = 4;  // RequestName's DBUS_NAME_FLAG_DO_NOT_QUEUE
constexpr unsigned primaryOwner = 1;
constexpr unsigned alreadyOwner = 4;

// The length is passed along because a string_view need not end in a null character.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QDBusMessage daemonCall(const char* method) {
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(method));
}

}  // namespace

// The object that answers org.freedesktop.Application.Activate at broadcastPath.
class DbusBroadcast::ApplicationObject final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

  public:
    explicit ApplicationObject(DbusBroadcast& owner) : owner_(owner) {}

  public slots:
    // QtDBus exports a slot under its own name, so the capital letter is part of the D-Bus
    // interface.
    void Activate(const QVariantMap& /*platformData*/) {  // NOLINT(readability-identifier-naming)
        if (owner_.activate_) {
            owner_.activate_();
        }
    }

  private:
    DbusBroadcast& owner_;
};

DbusBroadcast::DbusBroadcast(QDBusConnection bus) : bus_(std::move(bus)) {}

DbusBroadcast::~DbusBroadcast() {
    if (listening_) {
        bus_.disconnect(QString(), qt(broadcastPath), qt(broadcastInterface), qt(broadcastMember),
                        QStringLiteral("s"), this, SLOT(deliver(QDBusMessage)));
    }
    // The object leaves the bus before application_ is destroyed. The name is released explicitly
    // because the connection may be shared and outlive this object.
    if (claimed_) {
        bus_.unregisterObject(qt(broadcastPath));
        bus_.send(daemonCall("ReleaseName") << qt(appId));
    }
}

bool DbusBroadcast::claimName() {
    if (claimed_) {
        return true;
    }
    // True here means "not refused", not "owned": without a bus, or without a usable answer below,
    // the start may go on. claimed_ stays false, so a later call asks again.
    if (!bus_.isConnected()) {
        return true;
    }
    const QDBusMessage reply = bus_.call(daemonCall("RequestName") << qt(appId) << doNotQueue,
                                         QDBus::Block, daemonTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().empty()) {
        return true;
    }
    // With queueing off, a name held by another connection gives 3, which is neither 1 nor 4, so
    // the claim is refused.
    const unsigned result = reply.arguments().front().toUInt();
    if (result != primaryOwner && result != alreadyOwner) {
        return false;
    }
    claimed_ = true;
    application_ = std::make_unique<ApplicationObject>(*this);
    bus_.registerObject(qt(broadcastPath), application_.get(), QDBusConnection::ExportAllSlots);
    return true;
}

// A second call for the same name replaces the callback. One bus subscription serves every name,
// and if connecting fails, listening_ stays false and the next call tries again.
void DbusBroadcast::observe(std::string_view name, std::function<void()> receive) {
    observers_.insert_or_assign(std::string(name), std::move(receive));
    if (!listening_ && bus_.isConnected()) {
        // Any sender: the signal is session-wide by design. deliver() checks the argument.
        listening_ =
            bus_.connect(QString(), qt(broadcastPath), qt(broadcastInterface), qt(broadcastMember),
                         QStringLiteral("s"), this, SLOT(deliver(QDBusMessage)));
    }
}

void DbusBroadcast::onActivationRequest(std::function<void()> activate) {
    activate_ = std::move(activate);
}

// An error or a timeout counts as no owner, so false does not prove that none is running.
bool DbusBroadcast::ownerRunning() const {
    if (!bus_.isConnected()) {
        return false;
    }
    const QDBusMessage reply =
        bus_.call(daemonCall("NameHasOwner") << qt(appId), QDBus::Block, daemonTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().empty() &&
           reply.arguments().front().toBool();
}

void DbusBroadcast::post(std::string_view name) {
    if (!bus_.isConnected()) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(qt(broadcastPath), qt(broadcastInterface), qt(broadcastMember));
    signal << qt(name);
    bus_.send(signal);
    flush();
}

void DbusBroadcast::requestActivation() {
    if (!bus_.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        qt(appId), qt(broadcastPath), QStringLiteral("org.freedesktop.Application"),
        QStringLiteral("Activate"));
    // The empty map has to be sent, since Activate takes one argument and a call without it would
    // not match the slot.
    call << QVariantMap();
    // With no owner on the bus, the call must fail rather than have the daemon launch the program.
    call.setAutoStartService(false);
    bus_.send(call);
    flush();
}

// send() only queues the message, so a process that exits right after it could lose it. The
// content of the answer does not matter, just its arrival or the timeout.
void DbusBroadcast::flush() const {
    bus_.call(daemonCall("GetId"), QDBus::Block, daemonTimeoutMs);
}

void DbusBroadcast::deliver(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 1 || arguments.front().typeId() != QMetaType::QString) {
        return;
    }
    const auto found = observers_.find(arguments.front().toString().toStdString());
    if (found != observers_.end() && found->second) {
        // A copy: the callback may replace its own observer.
        const auto receive = found->second;
        receive();
    }
}

}  // namespace orvane::platform

#include "dbus_broadcast.moc"
