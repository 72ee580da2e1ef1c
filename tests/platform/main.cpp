// SPDX-License-Identifier: GPL-3.0-or-later
// The platform tests' main: joins the desktop session that the ctest fixture started, then
// creates the one application object every test shares, a QApplication on the xcb platform when
// a display is at hand (the X11 services need Qt's connection), else a QCoreApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>

namespace {

// Adopts the KEY=VALUE lines of the session's env file (see tests/CMakeLists.txt). A session
// folder without that file means the session is gone: DISPLAY is cleared so that the desktop
// tests skip instead of reaching some other display.
void joinDesktopSession() {
    const QByteArray folder = qgetenv("ORVANE_DESKTOP_SESSION");
    if (folder.isEmpty()) {
        return;
    }
    QFile env(QString::fromLocal8Bit(folder) + QStringLiteral("/env"));
    if (!env.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no desktop session runs in %s\n", folder.constData());
        qunsetenv("DISPLAY");
        return;
    }
    for (const QByteArray& line : env.readAll().split('\n')) {
        const auto equals = line.indexOf('=');
        if (equals > 0) {
            qputenv(line.left(equals).constData(), line.mid(equals + 1));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    joinDesktopSession();
    std::unique_ptr<QCoreApplication> application;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        application = std::make_unique<QApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
