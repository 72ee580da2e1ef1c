#include "desktop/orvane_app.h"

#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "desktop/controller.h"
#include "features/shown_notifications.h"
#include "platform/linux/dock_guard_process.h"
#include "platform/linux/linux_desktop.h"
#include "platform/linux/quit_signals.h"
#include "ui/style/program_look.h"
#include "ui/style/symbols.h"

namespace orvane {

int runOrvane(int argc, char** argv) {
    // Orvane places and moves X11 windows; under Wayland it runs through XWayland.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane");
    QApplication::setDesktopFileName("app.orvane.Orvane");
    QApplication::setQuitOnLastWindowClosed(false);

    platform::LinuxDesktop desktop;
    // One Orvane per session: a second start shows the running one's settings and leaves.
    if (!desktop.broadcast.claimName()) {
        desktop.broadcast.requestActivation();
        return 0;
    }
    // Puts the dock back should this run die without quitting; it outlives the controller.
    const platform::DockGuardLink dockGuard;

    style::useProgramLook(app);
    platform::setUpIconTheme();
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.orvane.Orvane")));
    style::loadSymbolFont();

    ShownNotifications notifications(desktop.notifications);
    Controller controller(
        ShellServices{StoreServices{desktop.files, desktop.clock, desktop.timers, notifications,
                                    desktop.input, desktop.applications},
                      desktop.screens, desktop.broadcast, desktop.windows, desktop.processes,
                      desktop.settings, desktop.power, desktop.opening, desktop.urls,
                      desktop.applications, desktop.entries, desktop.icons, desktop.autostart,
                      desktop.currentDesktop, static_cast<std::int64_t>(::getpid())});

    platform::QuitSignals quitSignals([] { QCoreApplication::quit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&controller] { controller.terminate(); });
    QTimer::singleShot(0, &controller, [&controller] { controller.launch(); });
    return QApplication::exec();
}

}  // namespace orvane
