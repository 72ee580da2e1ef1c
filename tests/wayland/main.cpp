// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland tests' main: joins the sway session that the ctest fixture started. The tests only
// start programs in it, ask sway about them and read its pictures, so the test program itself is
// no client of the session and needs no more than a QCoreApplication.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/platform/desktop_session.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    orvane::testing::joinDesktopSession();
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
