// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "platform/linux/dbus_broadcast.h"
#include "platform/linux/dbus_notifications.h"
#include "platform/linux/gio_desktop_entries.h"
#include "platform/linux/gio_opening.h"
#include "platform/linux/icons.h"
#include "platform/linux/ini_settings.h"
#include "platform/linux/process_runner.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/qt_timers.h"
#include "platform/linux/qt_url_parser.h"
#include "platform/linux/sysfs_power.h"
#include "platform/linux/x11_applications.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/x11_window_control.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/system_clock.h"

namespace orvane::platform {

// $XDG_CACHE_HOME, else ~/.cache; empty when neither is an absolute path.
std::filesystem::path userCacheHome();

// Every real service of the running program on an X11 desktop, built in dependency order (the
// running applications match windows against the desktop entries). Needs the QApplication.
struct LinuxDesktop {
    // The desktop entries come read already (readAhead of applicationFolders).
    explicit LinuxDesktop(GioDesktopEntries readEntries);

    PosixFiles files;
    XdgAutostart autostart;
    SystemClock clock;
    QtTimers timers;
    DbusNotifications notifications;
    X11Input input;
    GioDesktopEntries entries;
    X11Applications applications;
    X11WindowControl windows;
    QtScreens screens;
    GioOpening opening;
    QtUrlParser urls;
    ProcessRunner processes;
    IniSettings settings;
    SysfsPower power;
    DbusBroadcast broadcast;
    Icons icons;
    std::string currentDesktop;
    std::filesystem::path cacheHome;
};

}  // namespace orvane::platform
