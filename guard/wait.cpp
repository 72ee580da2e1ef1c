// orvane-dock-guard: started by Orvane at launch with a process descriptor of that run. It waits
// beside Orvane all day, so it links nothing but the C++ runtime; when the run has ended it
// becomes orvane-dock-restore from its own folder, which puts the dock back if the run left its
// session open. It takes no arguments and does nothing when started any other way.

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/linux/self_path.h"
#include "platform/linux/watched_process.h"

int main() {
    using namespace orvane;
    if (!platform::waitForWatchedProcess())
        return 2;
    const std::string self = platform::runningExecutable();
    if (self.empty())
        return 2;
    // Descriptor 3 stays open across the exec: the restorer checks it as this program did.
    const std::string restorer =
        (std::filesystem::path(self).parent_path() / "orvane-dock-restore").string();
    std::array<char*, 2> argv{const_cast<char*>(restorer.c_str()), nullptr};
    ::execv(restorer.c_str(), argv.data());
    return 2;
}
