// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's widget tests: the real controller over fakes of every platform service, on the
// offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>

#include "ui/style/symbols.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    orvane::style::loadSymbolFont();
    return RUN_ALL_TESTS();
}
