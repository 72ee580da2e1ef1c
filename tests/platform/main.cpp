// SPDX-License-Identifier: GPL-3.0-or-later
// The platform tests' main: joins the desktop session that the ctest fixture started, then
// creates the one application object every test shares, a QApplication on the xcb platform when
// a display is at hand (the X11 services need Qt's connection), else a QCoreApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>

#include "tests/platform/desktop_session.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    orvane::testing::joinDesktopSession();
    std::unique_ptr<QCoreApplication> application;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        application = std::make_unique<QApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
