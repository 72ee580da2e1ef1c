// SPDX-License-Identifier: GPL-3.0-or-later
// orvane-dock-guard: started by Orvane at launch with a process descriptor of that run. It waits
// beside Orvane all day, so it links nothing but the C library (the C++ runtime alone would map
// more than a megabyte and dirty its relocations); when the run has ended it becomes
// orvane-dock-restore, which puts the dock back if the run left its session open. Orvane gives it
// no arguments; started any other way it does nothing, and its options are answered by the
// restorer, which it then becomes under its own name.

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/linux/self_path.h"
#include "platform/linux/watched_process.h"

int main(int argc, char** argv) {
    using namespace orvane;
    const bool answering = argc > 1;
    if (!answering && !platform::waitForWatchedProcess())
        return 2;
    char folder[4096];
    if (!platform::runningExecutable(folder, sizeof folder))
        return 2;
    *std::strrchr(folder, '/') = '\0';
    // Beside this program in the build folder, in libexec/orvane once installed. Descriptor 3 stays
    // open across the exec: the restorer checks it as this program did.
    for (const char* restorer :
         {"orvane-dock-restore", ORVANE_LIBEXEC_FROM_BIN "/orvane-dock-restore"}) {
        char path[sizeof folder + 64];
        if (std::snprintf(path, sizeof path, "%s/%s", folder, restorer) >=
            static_cast<int>(sizeof path))
            continue;
        char guardName[] = "orvane-dock-guard";
        char* alone[] = {path, nullptr};
        if (answering)
            argv[0] = guardName;
        ::execv(path, answering ? argv : alone);
    }
    if (answering)
        std::fputs("orvane-dock-guard: orvane-dock-restore is missing beside it\n", stderr);
    return 2;
}
