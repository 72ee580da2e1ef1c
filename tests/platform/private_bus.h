// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "tests/platform/scratch_folder.h"

namespace orvane::testing {

// Runs the main loop until done() holds or the time is up; answers done().
template <class Done>
bool spinUntil(Done done, int milliseconds = 5000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return done();
}

// A bus daemon of the test's own, with no services to activate: a name nobody owns stays
// unowned. Connections made with connect() are closed when the bus goes.
class PrivateBus {
  public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            unavailable_ = "dbus-daemon is not installed (package dbus)";
            return;
        }
        const auto config = folder_.write(
            "bus.conf",
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:path=" +
                (folder_.path() / "bus").string() +
                "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                "<allow own=\"*\"/></policy></busconfig>\n");
        daemon_.setProcessChannelMode(QProcess::SeparateChannels);
        daemon_.start(daemon,
                      {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                       QStringLiteral("--config-file=") + QString::fromStdString(config.string())});
        while (daemon_.waitForReadyRead(5000) && !daemon_.canReadLine()) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        if (address_.isEmpty()) {
            unavailable_ = "the private bus daemon did not start";
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus() {
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    // Why the bus cannot be used, or nothing.
    const std::optional<std::string>& unavailable() const { return unavailable_; }
    const QString& address() const { return address_; }
    std::int64_t processId() const { return daemon_.processId(); }

    // A new connection of this process to the bus.
    QDBusConnection connect() {
        const QString name = QStringLiteral("%1#%2").arg(address_).arg(names_.size());
        names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    ScratchFolder folder_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
    std::optional<std::string> unavailable_;
};

}  // namespace orvane::testing

// Skips the current test when a private bus cannot be had.
#define ORVANE_REQUIRE_BUS(bus)                    \
    do {                                           \
        if (const auto& why = (bus).unavailable()) \
            GTEST_SKIP() << *why;                  \
    } while (false)
