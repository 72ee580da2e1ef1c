// SPDX-License-Identifier: GPL-3.0-or-later
// orvane-dock-guard: started by Orvane at launch with a process descriptor of that run. It waits
// beside Orvane all day, so it links nothing but the C++ runtime; when the run has ended it
// becomes orvane-dock-restore, which puts the dock back if the run left its session open. Orvane
// gives it no arguments; started any other way it does nothing.

#include <unistd.h>

#include <array>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/linux/self_path.h"
#include "platform/linux/watched_process.h"
#include "platform/posix/command_line.h"

namespace {

constexpr orvane::platform::CommandOption guardOptions[] = {orvane::platform::helpOption,
                                                            orvane::platform::versionOption};
constexpr orvane::platform::CommandDescription guardCommand{
    "orvane-dock-guard",
    "Puts the desktop's dock back when the Orvane run that started it ends without quitting.",
    guardOptions};

}  // namespace

int main(int argc, char** argv) {
    using namespace orvane;
    const platform::CommandLine line = platform::parseCommandLine(guardOptions, argc, argv);
    if (const auto status = platform::answerCommandLine(guardCommand, line, std::cout, std::cerr))
        return *status;
    if (!platform::waitForWatchedProcess())
        return 2;
    const std::string self = platform::runningExecutable();
    if (self.empty())
        return 2;
    // Beside this program in the build folder, in libexec/orvane once installed. Descriptor 3 stays
    // open across the exec: the restorer checks it as this program did.
    const std::filesystem::path folder = std::filesystem::path(self).parent_path();
    for (const auto& restorer : {folder / "orvane-dock-restore",
                                 folder / ORVANE_LIBEXEC_FROM_BIN / "orvane-dock-restore"}) {
        const std::string path = restorer.lexically_normal().string();
        std::array<char*, 2> arguments{const_cast<char*>(path.c_str()), nullptr};
        ::execv(path.c_str(), arguments.data());
    }
    return 2;
}
