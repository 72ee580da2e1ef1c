// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <optional>
#include <string>

namespace orvane::testing {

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
