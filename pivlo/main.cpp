// SPDX-License-Identifier: GPL-3.0-or-later
#include "pivlo/pivlo.h"

// Passes the arguments to runPivlo and returns its exit status.
int main(int argc, char** argv) {
    return orvane::runPivlo(argc, argv);
}
