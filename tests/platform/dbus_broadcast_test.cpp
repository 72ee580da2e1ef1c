// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus_broadcast.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "platform/pivlo_signal.h"
#include "tests/platform/private_bus.h"

namespace orvane::platform {
namespace {

using orvane::testing::PrivateBus;
using orvane::testing::spinUntil;

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool onMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The helpers below run in a second process, started by the tests with the private bus as its
// session bus: this test program, asked to run one disabled test.
QProcess* startHelper(const PrivateBus& bus, const char* helper, QObject* parent) {
    auto* process = new QProcess(parent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.remove(QStringLiteral("ORVANE_DESKTOP_SESSION"));
    environment.remove(QStringLiteral("DISPLAY"));
    process->setProcessEnvironment(environment);
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=BroadcastHelper.") + QLatin1String(helper),
                    QStringLiteral("--gtest_also_run_disabled_tests")});
    return process;
}

// What Pivlo does, and what else anyone on the session might send, then an immediate exit.
TEST(BroadcastHelper, DISABLED_PostsLikePivlo) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto decoy = [&](const QString& path, const QList<QVariant>& arguments) {
        QDBusMessage signal =
            QDBusMessage::createSignal(path, qt(broadcastInterface), qt(broadcastMember));
        signal.setArguments(arguments);
        bus.send(signal);
    };
    decoy(qt(broadcastPath), {qt(pivloSignal) + QStringLiteral("-not")});
    decoy(qt(broadcastPath), {qt(pivloSignal), QStringLiteral("and more")});
    decoy(qt(broadcastPath), {42});
    decoy(QStringLiteral("/elsewhere"), {qt(pivloSignal)});

    DbusBroadcast pivlo;
    ASSERT_TRUE(pivlo.ownerRunning());
    pivlo.post(pivloSignal);
    // No orderly shutdown that might flush the connection on its way out: post() promised that
    // the signal has left already.
    std::_Exit(0);
}

TEST(BroadcastHelper, DISABLED_HoldsTheName) {
    DbusBroadcast orvane;
    ASSERT_TRUE(orvane.claimName());
    std::printf("holding the name\n");
    std::fflush(stdout);
    spinUntil([] { return false; }, 60000);  // until the test kills this process
}

class DbusBroadcastTest : public ::testing::Test {
  protected:
    void SetUp() override { ORVANE_REQUIRE_BUS(bus); }

    PrivateBus bus;
    QObject processes;
};

TEST_F(DbusBroadcastTest, DeliversPivlosNotificationOnTheMainThreadAndIgnoresTheRest) {
    DbusBroadcast orvane(bus.connect());
    ASSERT_TRUE(orvane.claimName());
    int received = 0;
    bool mainThread = false;
    orvane.observe(pivloSignal, [&] {
        ++received;
        mainThread = onMainThread();
    });

    QProcess* pivlo = startHelper(bus, "DISABLED_PostsLikePivlo", &processes);
    ASSERT_TRUE(spinUntil([&] { return pivlo->state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(pivlo->exitCode(), 0) << pivlo->readAll().toStdString();
    // Pivlo exited right after posting: the signal must have left before it did.
    ASSERT_TRUE(spinUntil([&] { return received > 0; }));
    // The decoys were sent first and are delivered in order, so none of them counted.
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(mainThread);
}

TEST_F(DbusBroadcastTest, TheNameHasNoOwnerOnceItsOwnerHasGone) {
    DbusBroadcast pivlo(bus.connect());
    EXPECT_FALSE(pivlo.ownerRunning());

    QProcess* orvane = startHelper(bus, "DISABLED_HoldsTheName", &processes);
    QByteArray output;
    ASSERT_TRUE(spinUntil(
        [&] {
            output += orvane->readAllStandardOutput();
            return output.contains("holding the name") || orvane->state() == QProcess::NotRunning;
        },
        20000));
    ASSERT_TRUE(output.contains("holding the name")) << output.toStdString();
    EXPECT_TRUE(pivlo.ownerRunning());

    orvane->kill();  // as a crash would end it
    orvane->waitForFinished(5000);
    EXPECT_TRUE(spinUntil([&] { return !pivlo.ownerRunning(); }));
}

TEST_F(DbusBroadcastTest, ASecondStartIsRefusedTheNameAndAsksTheFirstToShowItself) {
    DbusBroadcast first(bus.connect());
    DbusBroadcast second(bus.connect());
    int firstShown = 0;
    int secondShown = 0;
    bool mainThread = false;
    first.onActivationRequest([&] {
        ++firstShown;
        mainThread = onMainThread();
    });
    second.onActivationRequest([&] { ++secondShown; });

    ASSERT_TRUE(first.claimName());
    EXPECT_TRUE(first.claimName()) << "asking again keeps the name";
    EXPECT_FALSE(second.claimName());
    EXPECT_TRUE(second.ownerRunning());

    second.requestActivation();
    ASSERT_TRUE(spinUntil([&] { return firstShown > 0; }));
    EXPECT_EQ(firstShown, 1);
    EXPECT_EQ(secondShown, 0);
    EXPECT_TRUE(mainThread);
}

TEST(DbusBroadcast, WithoutABusFindsNoOtherInstanceAndSendsNothing) {
    DbusBroadcast detached(QDBusConnection(QStringLiteral("orvane-never-connected")));
    EXPECT_TRUE(detached.claimName()) << "no bus must not keep Orvane from starting";
    EXPECT_FALSE(detached.ownerRunning());
    detached.observe(pivloSignal, [] {});
    detached.post(pivloSignal);
    detached.requestActivation();
}

}  // namespace
}  // namespace orvane::platform
