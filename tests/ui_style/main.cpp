// SPDX-License-Identifier: GPL-3.0-or-later
// The style tests' main: one QApplication on the offscreen platform for every test, with the
// icon theme set as a desktop session would, and the symbol font loaded as the program does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <filesystem>

#include "ui/style/symbols.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // One 1440 × 900-point screen at scale 2, as a sharp laptop screen: the pictures show true
    // edges, and every cached pixmap is exercised at a scale other than one.
    const auto screen = std::filesystem::path(__FILE__).parent_path() / "offscreen-screen.json";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.string().c_str());
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setFallbackSearchPaths({QStringLiteral("/usr/share/pixmaps")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication application(argc, argv);
    orvane::style::loadSymbolFont();
    return RUN_ALL_TESTS();
}
