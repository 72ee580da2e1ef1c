// SPDX-License-Identifier: GPL-3.0-or-later
// The bar tests' main: the shared offscreen set-up; the clock's texts are known from its pinned
// locale and time zone.

#include "tests/ui_style/offscreen_main.h"

int main(int argc, char** argv) {
    return orvane::testing_support::runOffscreenTests(argc, argv);
}
