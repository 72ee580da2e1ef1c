// SPDX-License-Identifier: GPL-3.0-or-later
// The planner tests' main: one QApplication on the offscreen platform for every test, in the
// Fusion style and the dark scheme the program's windows use, with the symbol font loaded as the
// program does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QStyleFactory>
#include <filesystem>

#include "ui/style/colors.h"
#include "ui/style/symbols.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // One 1440 × 900-point screen at scale 2: the pictures show true edges.
    const auto screen = std::filesystem::path(__FILE__).parent_path() / "offscreen-screen.json";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.string().c_str());
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(orvane::style::schemePalette(false, orvane::violetRGB));
    orvane::style::loadSymbolFont();
    // Dates are written the same way wherever the tests run.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return RUN_ALL_TESTS();
}
