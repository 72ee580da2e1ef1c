// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/orvane_app.h"

// Hands the command line to runOrvane and exits with its status.
int main(int argc, char** argv) {
    return orvane::runOrvane(argc, argv);
}
