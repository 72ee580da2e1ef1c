// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <ctime>
#include <filesystem>
#include <functional>

#include "ui/style/symbols.h"

namespace orvane::testing_support {

// How a widget test program's one application is set up.
struct Offscreen {
    // The 1440 × 900-point screen at scale 2 of tests/ui_style, as a sharp laptop screen: the
    // pictures show true edges, and every cached pixmap is drawn at a scale other than one.
    // Without it, the offscreen platform's plain screen.
    bool laptopScreen = true;
    // Anything a program needs beyond the rest, once the application exists.
    std::function<void(QApplication&)> prepare;
};

// The main of a widget test program: one QApplication on the offscreen platform for every test,
// in the program's Fusion style, with the icon theme set as a desktop session would and the symbol
// font loaded as the program does; times in UTC and texts in American English, whatever the
// machine's. Listing the tests needs none of it.
inline int runOffscreenTests(int argc, char** argv, const Offscreen& setup = {}) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "en_US.UTF-8");
    ::tzset();
    if (setup.laptopScreen) {
        const auto screen = std::filesystem::path(__FILE__).parent_path() / "offscreen-screen.json";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.string().c_str());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setFallbackSearchPaths({QStringLiteral("/usr/share/pixmaps")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    style::loadSymbolFont();
    if (setup.prepare)
        setup.prepare(application);
    return RUN_ALL_TESTS();
}

}  // namespace orvane::testing_support
