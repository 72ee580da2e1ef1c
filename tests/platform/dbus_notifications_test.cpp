// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus_notifications.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>
#include <QXmlStreamReader>
#include <ostream>
#include <string>
#include <vector>

#include "platform/linux/process_runner.h"
#include "tests/platform/desktop_session.h"
#include "tests/platform/private_bus.h"

namespace orvane::platform {
namespace {

using orvane::testing::PrivateBus;
using orvane::testing::spinUntil;

// Checks that a reminder handed to DbusNotifications reaches the notification server with its text
// intact, at three levels. A table of texts exercises escapeMarkup() alone. RecordingServer then
// stands in for the server on a private bus and keeps the arguments of each Notify call for
// comparison. The last test goes through the session bus to dunst and reads the reminder back from
// its history. On the private bus serve() has to run before post(), and the test then spins the
// event loop until the call has arrived.
struct EscapeCase {
    std::string text;
    std::string escaped;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EscapeCase. Failures then print the input text instead of raw bytes.
void PrintTo(const EscapeCase& text, std::ostream* out) {
    *out << '"' << text.text << '"';
}

class EscapeMarkupCases : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeMarkupCases, WritesMarkupCharactersAsEntities) {
    EXPECT_EQ(escapeMarkup(GetParam().text), GetParam().escaped);
}

// Escaping does not look for entities that are already there: the five characters of a typed
// ampersand entity become nine, so the user sees what was typed. Text beyond ASCII passes through
// unchanged.
INSTANTIATE_TEST_SUITE_P(Texts, EscapeMarkupCases,
                         ::testing::Values(EscapeCase{"Drink water", "Drink water"},
                                           EscapeCase{"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
                                           EscapeCase{"Tom & Jerry's \"show\"",
                                                      "Tom &amp; Jerry&apos;s &quot;show&quot;"},
                                           EscapeCase{"&amp; stays typed", "&amp;amp; stays typed"},
                                           EscapeCase{"Grüße 🪙", "Grüße 🪙"},
                                           EscapeCase{"", ""}));

// A notification server of the test's own: it records every call.
class RecordingServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    // The fields stand in the order of Notify()'s parameters, because Notify() fills them by
    // position.
    struct Call {
        QString appName;
        uint replacesId;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };
    std::vector<Call> calls;

  public slots:
    // Qt matches an incoming call to a slot by name and argument types, so these types are the
    // D-Bus signature susssasa{sv}i and the uint result is the reply. With a changed type, the
    // standard call would no longer find the slot.
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        calls.push_back({appName, replacesId, icon, summary, body, actions, hints, expireTimeout});
        // Counted after the push, so the first notification gets 1 and none gets 0, which in
        // replacesId means that nothing is replaced.
        return uint(calls.size());
    }
};

class DbusNotificationsOnPrivateBus : public ::testing::Test {
  protected:
    void SetUp() override { ORVANE_REQUIRE_BUS(bus); }

    // Serves org.freedesktop.Notifications on a connection of its own.
    void serve() {
        server = bus.connect();
        // The object is registered before the name is claimed, so a client that sees the name
        // finds the object behind it.
        ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                          &recorder, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    // Declared first so that it is destroyed last, after the connection and the recorder that use
    // it.
    PrivateBus bus;
    // QDBusConnection has no default constructor; serve() replaces this placeholder with a real
    // connection.
    QDBusConnection server{QString()};
    RecordingServer recorder;
};

TEST_F(DbusNotificationsOnPrivateBus, SendsTheReminderWithOrvanesHints) {
    serve();
    DbusNotifications notifications(bus.connect());
    notifications.requestPermission();
    // In order: the title, the body, the sound and the occurrence ID. They come out below as the
    // summary, the escaped body, the sound-name hint and the hint x-orvane-occurrence-id.
    notifications.post({"Pivlo", "Stretch <now> & then", "default", "occurrence-42"});
    ASSERT_TRUE(spinUntil([&] { return !recorder.calls.empty(); }));

    const RecordingServer::Call& call = recorder.calls.front();
    EXPECT_EQ(call.appName, QStringLiteral("Orvane"));
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.icon, QStringLiteral("app.orvane.Orvane"));
    EXPECT_EQ(call.summary, QStringLiteral("Pivlo"));
    EXPECT_EQ(call.body, QStringLiteral("Stretch &lt;now&gt; &amp; then"));
    EXPECT_TRUE(call.actions.isEmpty());
    // By the notification protocol, -1 leaves the expiry to the server; it is what a
    // DbusNotifications built without a timeout sends.
    EXPECT_EQ(call.expireTimeout, -1);
    EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("app.orvane.Orvane"));
    EXPECT_EQ(call.hints.value(QStringLiteral("x-orvane-occurrence-id")).toString(),
              QStringLiteral("occurrence-42"));
    EXPECT_EQ(call.hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("message-new-instant"));
}

TEST_F(DbusNotificationsOnPrivateBus, AsksForNoSoundWhenNoneIsWanted) {
    serve();
    DbusNotifications notifications(bus.connect(), 100);
    notifications.post({"Pivlo", "Quiet", "", "occurrence-7"});
    ASSERT_TRUE(spinUntil([&] { return !recorder.calls.empty(); }));
    // The hint has to be missing altogether, not present with an empty value.
    EXPECT_FALSE(recorder.calls.front().hints.contains(QStringLiteral("sound-name")));
    EXPECT_EQ(recorder.calls.front().expireTimeout, 100);
}

TEST_F(DbusNotificationsOnPrivateBus, IsSilentWithoutAServer) {
    QDBusConnection connection = bus.connect();
    // With a server on the bus the posts below would succeed and the test would show nothing about
    // refusals.
    ASSERT_FALSE(connection.interface()
                     ->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"))
                     .value());
    DbusNotifications notifications(connection);
    notifications.post({"Pivlo", "Nobody listens", "default", "occurrence-1"});
    notifications.post({"Pivlo", "Still nobody", "default", "occurrence-2"});
    // The refusals come back as error replies, which nothing waits for.
    spinUntil([] { return false; }, 200);
    EXPECT_TRUE(connection.isConnected());

    DbusNotifications detached(QDBusConnection(QStringLiteral("orvane-never-connected")));
    detached.post({"Pivlo", "No bus at all", "default", "occurrence-3"});
}

// The reminder as a real server keeps it: dunst lists a notification in its history once it has
// expired.
TEST(DbusNotificationsWithDunst, ShowsTheBodyAsTypedAndKeepsItInHistory) {
    ORVANE_REQUIRE_DESKTOP();
    // The history may hold other notifications; the token in the body picks out this run's.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::string body = "<b>Water</b> & 'tea' " + token.toStdString();
    // A timeout of 100 ms lets the notification expire, and so enter the history, well within the
    // ten seconds of polling below.
    DbusNotifications notifications(QDBusConnection::sessionBus(), 100);
    notifications.post({"Pivlo", body, "default", token.toStdString()});

    ProcessRunner runner;
    QJsonObject found;
    spinUntil(
        [&] {
            const ProcessOutcome history = runner.run("/usr/bin/dunstctl", {"history"}, 5.0);
            // The entries are the first array inside the "data" array. Output that is empty or not
            // JSON turns into an empty array on the way, so the poll simply tries again.
            const QJsonArray entries =
                QJsonDocument::fromJson(QByteArray::fromStdString(history.output))
                    .object()
                    .value(QStringLiteral("data"))
                    .toArray()
                    .at(0)
                    .toArray();
            for (const auto& entry : entries) {
                const QJsonObject object = entry.toObject();
                // Each field of an entry is an object whose "data" member holds the value.
                if (object.value(QStringLiteral("body"))
                        .toObject()
                        .value(QStringLiteral("data"))
                        .toString()
                        .contains(token)) {
                    found = object;
                    return true;
                }
            }
            return false;
        },
        10000);
    ASSERT_FALSE(found.isEmpty()) << "the notification never reached dunst's history";

    const auto field = [&](const char* name) {
        return found.value(QLatin1String(name)).toObject().value(QStringLiteral("data")).toString();
    };
    EXPECT_EQ(field("summary"), QStringLiteral("Pivlo"));
    EXPECT_EQ(field("appname"), QStringLiteral("Orvane"));
    // Read as markup, the way dunst draws it, the body holds no element, only the typed text.
    QXmlStreamReader markup(QStringLiteral("<body>") + field("body") + QStringLiteral("</body>"));
    QString shown;
    int elements = 0;
    // atEnd() also turns true on a parse error, so the loop ends on broken markup and hasError()
    // has to be checked afterwards.
    while (!markup.atEnd()) {
        markup.readNext();
        if (markup.isStartElement()) {
            ++elements;
        } else if (markup.isCharacters()) {
            // Text can arrive in several pieces, so it is appended. The reader has already decoded
            // the entities, which lets the result be compared with the unescaped body.
            shown += markup.text();
        }
    }
    EXPECT_FALSE(markup.hasError()) << markup.errorString().toStdString();
    // A bold tag that got through unescaped would make this 2.
    EXPECT_EQ(elements, 1) << "only the wrapper";
    EXPECT_EQ(shown.toStdString(), body);
}

}  // namespace
}  // namespace orvane::platform

#include "dbus_notifications_test.moc"
