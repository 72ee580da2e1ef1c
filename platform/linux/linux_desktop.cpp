// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/linux_desktop.h"

#include <QByteArray>
#include <cstdlib>
#include <utility>

namespace orvane::platform {

// Resolves the user's cache folder and assembles the desktop services from the process
// environment. The environment is read while LinuxDesktop is constructed, so cacheHome and
// currentDesktop keep their values if the variables change later.
std::filesystem::path userCacheHome() {
    // A relative value is ignored, as the base-directory rules ask.
    const auto absolute = [](const char* value) {
        return value != nullptr && value[0] == '/' ? std::filesystem::path(value)
                                                   : std::filesystem::path();
    };
    if (auto cache = absolute(std::getenv("XDG_CACHE_HOME")); !cache.empty())
        return cache;
    if (auto home = absolute(std::getenv("HOME")); !home.empty())
        return home / ".cache";
    return {};
}

// Members are initialised in the order the header declares them, whatever the order here. files
// must stay declared before autostart, and entries before applications, since the later ones are
// constructed from them.
LinuxDesktop::LinuxDesktop(GioDesktopEntries readEntries)
    : files(PosixFiles::fromEnvironment()),
      autostart(files, XdgAutostart::placesFromEnvironment()),
      entries(std::move(readEntries)),
      applications(entries),
      currentDesktop(qgetenv("XDG_CURRENT_DESKTOP").toStdString()),
      cacheHome(userCacheHome()) {}

}  // namespace orvane::platform
