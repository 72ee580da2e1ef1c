// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <optional>
#include <string>

namespace orvane::testing {

// Adopts the KEY=VALUE lines of the session's env file (see tests/CMakeLists.txt). A session
// folder without that file means the session is gone: DISPLAY and WAYLAND_DISPLAY are cleared so
// that the desktop tests skip instead of reaching some other display.
inline void joinDesktopSession() {
    const QByteArray folder = qgetenv("ORVANE_DESKTOP_SESSION");
    if (folder.isEmpty()) {
        return;
    }
    QFile env(QString::fromLocal8Bit(folder) + QStringLiteral("/env"));
    if (!env.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no desktop session runs in %s\n", folder.constData());
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        return;
    }
    for (const QByteArray& line : env.readAll().split('\n')) {
        const auto equals = line.indexOf('=');
        if (equals > 0) {
            qputenv(line.left(equals).constData(), line.mid(equals + 1));
        }
    }
}

// Why the desktop tests cannot run here, or nothing when a display is at hand. main() creates
// a QApplication on the xcb platform exactly when DISPLAY names a display.
inline std::optional<std::string> desktopUnavailable() {
    if (qgetenv("DISPLAY").isEmpty()) {
        return "DISPLAY is unset: run this test through ctest, whose \"desktop\" fixture starts "
               "Xvfb, openbox, a session bus and dunst";
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        return "no QApplication on the xcb platform";
    }
    return std::nullopt;
}

}  // namespace orvane::testing

// Skips the current test, with the reason, outside a desktop session.
#define ORVANE_REQUIRE_DESKTOP()                                          \
    do {                                                                  \
        if (auto unavailable = ::orvane::testing::desktopUnavailable()) { \
            GTEST_SKIP() << *unavailable;                                 \
        }                                                                 \
    } while (false)
