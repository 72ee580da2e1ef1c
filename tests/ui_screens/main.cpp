// SPDX-License-Identifier: GPL-3.0-or-later
// The screens' tests: one QApplication on the offscreen platform for every test, with the icon
// theme set as a desktop session would and the symbol font loaded as the program does. Times are
// shown in UTC and in American English, so a reminder due at 09:05 UTC reads 9:05 AM.

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <ctime>
#include <filesystem>

#include "ui/style/symbols.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    qputenv("TZ", "UTC");
    // One locale for the short times and the collation, whatever the machine's.
    qputenv("LC_ALL", "en_US.UTF-8");
    ::tzset();
    // The screen of the style tests: 1440 × 900 points at scale 2.
    const auto screen = std::filesystem::path(__FILE__).parent_path().parent_path() / "ui_style" /
                        "offscreen-screen.json";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.string().c_str());
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setFallbackSearchPaths({QStringLiteral("/usr/share/pixmaps")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication application(argc, argv);
    // The program's own style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    orvane::style::loadSymbolFont();
    return RUN_ALL_TESTS();
}
