// SPDX-License-Identifier: GPL-3.0-or-later
// The planner tests' main: the shared offscreen set-up, in the dark scheme the program's windows
// use, with dates written the same way wherever the tests run.

#include <QLocale>

#include "tests/ui_style/offscreen_main.h"
#include "ui/style/colors.h"

int main(int argc, char** argv) {
    return orvane::testing_support::runOffscreenTests(
        argc, argv,
        {true, [](QApplication&) {
             QApplication::setPalette(orvane::style::schemePalette(false, orvane::violetRGB));
             QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
         }});
}
