// SPDX-License-Identifier: GPL-3.0-or-later
#include "pivlo/pivlo.h"

#include <QApplication>
#include <QIcon>
#include <iostream>

#include "platform/linux/dbus_broadcast.h"
#include "platform/linux/icons.h"
#include "platform/linux/session_bus_probe.h"
#include "platform/linux/start_refusal.h"
#include "platform/linux/x11_display.h"
#include "platform/pivlo_signal.h"
#include "platform/posix/command_line.h"
#include "ui/alert/not_running_alert.h"
#include "ui/style/program_look.h"
#include "ui/style/symbols.h"
#if ORVANE_WAYLAND_SERVICES
#include "platform/wayland/wayland_connection.h"
#endif

namespace orvane {

namespace {

// Answers the command-line options, chooses a Qt platform, then either signals a running Orvane or
// shows an alert that none is running. The display and session bus are probed before the
// QApplication exists. The display result selects the Qt platform, and the bus result decides
// whether the broadcast is tried at all.
constexpr platform::CommandOption pivloOptions[] = {platform::helpOption, platform::versionOption};
constexpr platform::CommandDescription pivloCommand{
    "pivlo", "Opens the reminder planner of a running Orvane, or says that Orvane is not running.",
    pivloOptions};

}  // namespace

int runPivlo(int argc, char** argv) {
    const platform::CommandLine line = platform::parseCommandLine(pivloOptions, argc, argv);
    // A status here means the command line has been dealt with, so the program ends before
    // touching a display or the bus.
    if (const auto status = platform::answerCommandLine(pivloCommand, line, std::cout, std::cerr))
        return *status;
        // Under a Wayland compositor that answers, the alert is a window of its own; XWayland is
        // not needed. Otherwise an X server, as for Orvane.
#if ORVANE_WAYLAND_SERVICES
    const bool wayland =
        platform::WaylandConnection::open(platform::waylandAnswerLimit)->finding().outcome ==
        platform::WaylandFinding::Outcome::answered;
#else
    const bool wayland = false;
#endif
    // Qt reads QT_QPA_PLATFORM while QApplication is constructed, so either branch must set it
    // before that.
    if (wayland) {
        qputenv("QT_QPA_PLATFORM", "wayland");
    } else {
        if (!platform::x11DisplayAnswers(pivloCommand.program, std::cerr))
            return 1;
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    const bool busAnswers = platform::sessionBusAnswers(platform::busAnswerLimit);
    if (!busAnswers)
        platform::forgetSessionBus();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pivlo");
    QApplication::setDesktopFileName("app.orvane.Pivlo");
    platform::setUpIconTheme();
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.orvane.Pivlo")));
    // The probe's result is acted on only now, after the application name and icon are set, and
    // before DbusBroadcast is created.
    if (!busAnswers) {
        platform::explainRefusal("Pivlo",
                                 "Pivlo cannot reach Orvane: the session bus does not answer.");
        return 1;
    }

    platform::DbusBroadcast broadcast;
    if (broadcast.ownerRunning()) {
        // By the contract of post(), the message has left the process when it returns, so exiting
        // at once does not lose it.
        broadcast.post(platform::pivloSignal);
        return 0;
    }

    // Style and symbol font are loaded only on this path, as the signalling path opens no window.
    style::useProgramLook(app);
    style::loadSymbolFont();
    NotRunningAlert alert;
    alert.exec();
    return 0;
}

}  // namespace orvane
