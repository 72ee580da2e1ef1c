// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_input.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <optional>

#include "tests/platform/desktop_session.h"
#include "tests/platform/x11_test_support.h"

namespace orvane::platform {
namespace {

using orvane::testing::eventually;
using orvane::testing::xdotool;

TEST(X11Input, IdleTimeRestartsWithInputAndGrowsWithout) {
    ORVANE_REQUIRE_DESKTOP();
    X11Input input;
    // Two places, so that the pointer really moves wherever it was.
    ASSERT_TRUE(xdotool({"mousemove", "1300", "850"}));
    ASSERT_TRUE(xdotool({"mousemove", "1310", "860"}));
    const double afterMove = input.secondsSinceLastInput();
    EXPECT_LT(afterMove, 1.0);
    EXPECT_GE(afterMove, 0.0);
    EXPECT_TRUE(eventually([&] { return input.secondsSinceLastInput() >= afterMove + 1.0; }))
        << "idle time stayed near " << input.secondsSinceLastInput();
    ASSERT_TRUE(xdotool({"mousemove", "1300", "850"}));
    EXPECT_LT(input.secondsSinceLastInput(), 1.0);
}

// Requests sent on Qt's connection while act runs.
template <class Act>
unsigned requestsDuring(Act&& act) {
    return orvane::testing::requestsDuring(orvane::testing::X11Probe().connection(), act);
}

TEST(X11Input, RecentInputIsKnownWithoutAskingAgainUntilItMayHaveAged) {
    ORVANE_REQUIRE_DESKTOP();
    X11Input input;
    ASSERT_TRUE(xdotool({"mousemove", "1300", "850"}));
    ASSERT_TRUE(xdotool({"mousemove", "1310", "860"}));
    bool within = false;
    EXPECT_GE(requestsDuring([&] { within = input.inputWithin(2.0); }), 1u);
    EXPECT_TRUE(within);
    EXPECT_EQ(requestsDuring([&] { within = input.inputWithin(2.0); }), 0u);
    EXPECT_TRUE(within);

    // Two seconds on, the last answer no longer settles it: the server is asked again.
    QThread::msleep(2100);
    EXPECT_GE(requestsDuring([&] { within = input.inputWithin(2.0); }), 1u);
    EXPECT_FALSE(within);
    // The input that follows is told by the server's idle alarm, an event the loop delivers.
    ASSERT_TRUE(xdotool({"mousemove", "1300", "850"}));
    EXPECT_TRUE(eventually([&] { return input.inputWithin(2.0); }));
}

TEST(X11Input, AnIdleSessionIsNotAskedAgainUntilInputComes) {
    ORVANE_REQUIRE_DESKTOP();
    X11Input input;
    constexpr double limit = 0.5;
    ASSERT_TRUE(xdotool({"mousemove", "1300", "850"}));
    ASSERT_TRUE(xdotool({"mousemove", "1310", "860"}));
    QThread::msleep(600);
    bool within = true;
    EXPECT_GE(requestsDuring([&] { within = input.inputWithin(limit); }), 1u);
    EXPECT_FALSE(within);
    for (int look = 0; look < 3; ++look) {
        QThread::msleep(200);
        QCoreApplication::processEvents();
        EXPECT_EQ(requestsDuring([&] { within = input.inputWithin(limit); }), 0u);
        EXPECT_FALSE(within);
    }

    ASSERT_TRUE(xdotool({"mousemove", "1300", "850"}));
    EXPECT_TRUE(eventually([&] { return input.inputWithin(limit); }));
    EXPECT_EQ(requestsDuring([&] { within = input.inputWithin(limit); }), 0u);
    EXPECT_TRUE(within);

    // Once the alarm's reading has aged past the limit the server is asked again, and the
    // session, idle once more, is again left alone until the next input.
    QThread::msleep(600);
    EXPECT_GE(requestsDuring([&] { within = input.inputWithin(limit); }), 1u);
    EXPECT_FALSE(within);
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsDuring([&] { within = input.inputWithin(limit); }), 0u);
    EXPECT_FALSE(within);
    ASSERT_TRUE(xdotool({"mousemove", "1310", "860"}));
    EXPECT_TRUE(eventually([&] { return input.inputWithin(limit); }));
}

TEST(X11Input, ButtonsFollowThePointer) {
    ORVANE_REQUIRE_DESKTOP();
    X11Input input;
    EXPECT_FALSE(input.mouseButtons().left);
    EXPECT_FALSE(input.mouseButtons().right);

    // The left button over the bare desktop, where openbox binds nothing to it.
    ASSERT_TRUE(xdotool({"mousemove", "1420", "880"}));
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    EXPECT_TRUE(eventually([&] { return input.mouseButtons().left; }));
    EXPECT_FALSE(input.mouseButtons().right);
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    EXPECT_TRUE(eventually([&] { return !input.mouseButtons().left; }));

    // The right button over a window of this test: on the desktop it would open openbox's menu.
    QWidget target;
    target.setGeometry(200, 200, 300, 200);
    target.show();
    ASSERT_TRUE(
        eventually([&] { return target.isVisible() && target.windowHandle()->isExposed(); }));
    const QPoint centre = target.mapToGlobal(target.rect().center());
    ASSERT_TRUE(xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())}));
    ASSERT_TRUE(xdotool({"mousedown", "3"}));
    EXPECT_TRUE(eventually([&] { return input.mouseButtons().right; }));
    EXPECT_FALSE(input.mouseButtons().left);
    ASSERT_TRUE(xdotool({"mouseup", "3"}));
    EXPECT_TRUE(eventually([&] { return !input.mouseButtons().right; }));
}

// Mutter's idle monitor, answering a fixed idle time.
class FixedIdleMonitor final : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("GetIdletime"))
            return false;
        connection.send(message.createReply(QVariant::fromValue(qulonglong{42'000})));
        return true;
    }
};

// Run by IdleTimeComesFromTheBusUnderWayland in a process of its own: a service on another
// connection of the same process would not answer a blocking call in time.
TEST(X11InputHelper, DISABLED_ServesMutterIdleTime) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    FixedIdleMonitor monitor;
    ASSERT_TRUE(
        bus.registerVirtualObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), &monitor));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor")));
    std::printf("serving\n");
    std::fflush(stdout);
    eventually([] { return false; }, 30'000);
}

// Sets an environment variable for the length of a test.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        qputenv(name, value);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<QByteArray> old_;
};

TEST(X11Input, IdleTimeComesFromTheBusUnderWayland) {
    ORVANE_REQUIRE_DESKTOP();
    const ScopedVariable wayland("XDG_SESSION_TYPE", "wayland");
    ASSERT_TRUE(xdotool({"mousemove", "1300", "850"}));
    ASSERT_TRUE(xdotool({"mousemove", "1310", "860"}));
    // Without an idle monitor on the bus, the X server's idle time still serves.
    EXPECT_LT(X11Input().secondsSinceLastInput(), 5.0);

    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=X11InputHelper.DISABLED_ServesMutterIdleTime")});
    ASSERT_TRUE(eventually([&] {
        helper.waitForReadyRead(10);
        return helper.readAllStandardOutput().contains("serving") ||
               helper.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(helper.state(), QProcess::Running);
    EXPECT_DOUBLE_EQ(X11Input().secondsSinceLastInput(), 42.0);
    helper.kill();
    helper.waitForFinished();
}

}  // namespace
}  // namespace orvane::platform
