// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/orvane_app.h"

#include <unistd.h>

#include <QApplication>
#include <QThreadPool>
#include <QTimer>
#include <iostream>
#include <memory>

#include "desktop/backup_command.h"
#include "desktop/controller.h"
#include "features/shown_notifications.h"
#include "platform/linux/dock_guard_process.h"
#include "platform/linux/font_preload.h"
#include "platform/linux/freed_memory.h"
#include "platform/linux/gio_desktop_entries.h"
#include "platform/linux/linux_desktop.h"
#include "platform/linux/quit_signals.h"
#include "platform/linux/session_bus_connect.h"
#include "platform/linux/session_bus_probe.h"
#include "platform/linux/start_refusal.h"
#include "platform/linux/x11_display.h"
#include "platform/posix/command_line.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_session_lock.h"
#include "platform/posix/system_clock.h"
#include "platform/wayland/wayland_globals.h"
#include "ui/style/program_look.h"
#include "ui/style/symbols.h"
#if ORVANE_WAYLAND_SERVICES
#include "platform/wayland/panel_session.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_desktop.h"
#endif

namespace orvane {

namespace {

// Every option is answered before anything needs a display.
constexpr platform::CommandOption orvaneOptions[] = {platform::helpOption, platform::versionOption,
                                                     listBackupsOption, restoreBackupOption};
constexpr platform::CommandDescription orvaneCommand{
    "orvane", "A floating taskbar with reminders, coins and pets, on an X11 or Wayland desktop.",
    orvaneOptions};

// Which session Orvane runs in: the compositor's own when it offers what the bar needs, else
// X11 (XWayland under a Wayland compositor, which is then said on stderr). Asked before Qt
// starts, over a short connection of its own that waits a bounded time.
platform::SessionKind chooseSession(std::ostream& err) {
#if ORVANE_WAYLAND_SERVICES
    const auto probe = platform::WaylandConnection::open(platform::waylandAnswerLimit);
    const platform::SessionChoice choice =
        platform::chooseSession(probe->finding(), platform::layerShellPanelBuilt());
    if (!choice.reason.empty())
        err << orvaneCommand.program << ": " << choice.reason << '\n';
    return choice.kind;
#else
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        err << orvaneCommand.program
            << ": this build has no Wayland services; Orvane runs through XWayland\n";
    return platform::SessionKind::x11;
#endif
}

// The services that differ between the two sessions.
struct SessionServices {
    platform::Input& input;
    platform::Applications& applications;
    platform::WindowControl& windows;
};

// The start's work is done well within this after the bar's first map.
constexpr int startSettledMs = 3000;

}  // namespace

int runOrvane(int argc, char** argv) {
    const platform::CommandLine line = platform::parseCommandLine(orvaneOptions, argc, argv);
    if (const auto status = platform::answerCommandLine(orvaneCommand, line, std::cout, std::cerr))
        return *status;
    if (const auto command = backupCommand(line)) {
        platform::PosixFiles files = platform::PosixFiles::fromEnvironment();
        platform::SystemClock clock;
        HostCalendar calendars;
        platform::PosixSessionLock lock(platform::sessionLockPath());
        return runBackupCommand(*command, files, clock, calendars, lock, std::cout, std::cerr);
    }
    platform::FontConfigPreload fonts;
    const platform::SessionKind session = chooseSession(std::cerr);
    const bool userPlatformSet = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const QByteArray userPlatform = qgetenv("QT_QPA_PLATFORM");
    if (session == platform::SessionKind::x11) {
        if (!platform::x11DisplayAnswers(orvaneCommand.program, std::cerr))
            return 1;
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "wayland");
#if ORVANE_WAYLAND_SERVICES
        platform::prepareLayerShellPanel(argc > 0 ? argv[0] : "orvane");
#endif
    }
    // Before anything reaches for the bus: a silent one would hold the start for good.
    const bool busAnswers = platform::sessionBusAnswers(platform::busAnswerLimit);
    if (!busAnswers)
        platform::forgetSessionBus();
    // The first look at the desktop entries reads every file in the application folders; it runs
    // beside the toolkit's start.
    auto entries = platform::readAhead(
        platform::applicationFolders(platform::PosixFiles::fromEnvironment().dataHome()));
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane");
    QApplication::setDesktopFileName("app.orvane.Orvane");
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's raster engine splits a translucent fill of more than about a hundred rows over its
    // global pool, a thread per core: for a panel's few fills, starting those threads (and ending
    // them 30 s later) costs more than the work, and each keeps a stack and an allocator arena.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // Qt has read its platform; programs started from the bar, the dock guard first, choose their
    // own as they would without Orvane.
    if (userPlatformSet)
        qputenv("QT_QPA_PLATFORM", userPlatform);
    else
        qunsetenv("QT_QPA_PLATFORM");
#if ORVANE_WAYLAND_SERVICES
    platform::settleLayerShellPanel();
#endif
    if (!busAnswers) {
        platform::explainRefusal("Orvane", "Orvane cannot start: the session bus does not answer.");
        return 1;
    }

    platform::SessionBusConnect busConnection;
    // One Orvane per session, guarded by the session lock, which also holds where there is no
    // bus: a second start shows the running one's settings when it can reach it, else says so.
    platform::DockGuardLink dockGuard;
    // The look and the fonts need neither the bus nor the lock's answer: they are set up while
    // the bus connection is made.
    style::useProgramLook(app);
    platform::setUpIconTheme();
    fonts.wait();
    style::loadSymbolFont();
    platform::LinuxDesktop desktop(entries.get());
#if ORVANE_WAYLAND_SERVICES
    std::unique_ptr<platform::WaylandDesktop> wayland;
    if (session == platform::SessionKind::wayland)
        wayland = std::make_unique<platform::WaylandDesktop>(desktop, OrvaneStore::idleLimit);
    const SessionServices chosen =
        wayland ? SessionServices{wayland->input, wayland->applications, wayland->windows}
                : SessionServices{desktop.input, desktop.applications, desktop.windows};
#else
    const SessionServices chosen{desktop.input, desktop.applications, desktop.windows};
#endif
    if (dockGuard.anotherRun()) {
        if (desktop.broadcast.ownerRunning()) {
            desktop.broadcast.requestActivation();
            return 0;
        }
        platform::explainRefusal("Orvane", "Orvane is already running.");
        return 1;
    }
    if (!desktop.broadcast.claimName()) {
        desktop.broadcast.requestActivation();
        return 0;
    }
    ShownNotifications notifications(desktop.notifications);
    StoreServices storeServices{desktop.files, desktop.clock, desktop.timers,
                                notifications, chosen.input,  chosen.applications};
    storeServices.soleWriter = dockGuard.locked();
    Controller controller(ShellServices{
        storeServices, desktop.screens, desktop.broadcast, chosen.windows, desktop.processes,
        desktop.settings, desktop.power, desktop.opening, desktop.urls, chosen.applications,
        desktop.entries, desktop.icons, desktop.autostart, desktop.currentDesktop,
        static_cast<std::int64_t>(::getpid()), desktop.cacheHome});

    if (controller.store().saveBlocked()) {
        std::cerr << OrvaneStore::readFailure << '\n' << controller.store().readProblem() << '\n';
    }

    platform::QuitSignals quitSignals([] { QCoreApplication::quit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&controller] { controller.terminate(); });
    QTimer::singleShot(0, &controller, [&controller, &dockGuard] {
        controller.launch();
        // Puts the dock back should this run die without quitting; it outlives the controller.
        // Started once the bar is on its way to the screen, and before the dock session, which
        // follows on a later turn of the loop, changes the dock.
        dockGuard.startGuard();
        // By then the start's passing allocations (font lists, locale data, the first paints)
        // are freed.
        QTimer::singleShot(startSettledMs, [] { platform::returnFreedMemory(); });
    });
    return QApplication::exec();
}

}  // namespace orvane
