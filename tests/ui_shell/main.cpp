// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's widget tests: the real controller over fakes of every platform service, on the
// offscreen platform's plain screen.

#include "tests/ui_style/offscreen_main.h"

int main(int argc, char** argv) {
    return orvane::testing_support::runOffscreenTests(
        argc, argv, {false, [](QApplication&) { QApplication::setQuitOnLastWindowClosed(false); }});
}
