// SPDX-License-Identifier: GPL-3.0-or-later
// The screens' tests' main: the shared offscreen set-up; a reminder due at 09:05 UTC reads
// 9:05 AM.

#include "tests/ui_style/offscreen_main.h"

int main(int argc, char** argv) {
    return orvane::testing_support::runOffscreenTests(argc, argv);
}
