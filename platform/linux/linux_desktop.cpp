// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/linux_desktop.h"

#include <QByteArray>
#include <utility>

namespace orvane::platform {

LinuxDesktop::LinuxDesktop(GioDesktopEntries readEntries)
    : files(PosixFiles::fromEnvironment()),
      autostart(files, XdgAutostart::placesFromEnvironment()),
      entries(std::move(readEntries)),
      applications(entries),
      currentDesktop(qgetenv("XDG_CURRENT_DESKTOP").toStdString()) {}

}  // namespace orvane::platform
