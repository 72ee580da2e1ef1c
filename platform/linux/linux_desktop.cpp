// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/linux_desktop.h"

#include <QByteArray>

namespace orvane::platform {

LinuxDesktop::LinuxDesktop()
    : files(PosixFiles::fromEnvironment()),
      autostart(files, XdgAutostart::placesFromEnvironment()),
      entries(applicationFolders(files.dataHome())),
      applications(entries),
      currentDesktop(qgetenv("XDG_CURRENT_DESKTOP").toStdString()) {}

}  // namespace orvane::platform
