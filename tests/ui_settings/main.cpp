// SPDX-License-Identifier: GPL-3.0-or-later
// The settings tests' main: the shared offscreen set-up.

#include "tests/ui_style/offscreen_main.h"

int main(int argc, char** argv) {
    return orvane::testing_support::runOffscreenTests(argc, argv);
}
