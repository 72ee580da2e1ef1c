// SPDX-License-Identifier: GPL-3.0-or-later
#include "pivlo/pivlo.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <iostream>

#include "platform/linux/dbus_broadcast.h"
#include "platform/linux/icons.h"
#include "platform/linux/session_bus_probe.h"
#include "platform/linux/start_refusal.h"
#include "platform/linux/x11_display.h"
#include "platform/pivlo_signal.h"
#include "platform/posix/command_line.h"

namespace orvane {

namespace {

constexpr platform::CommandOption pivloOptions[] = {platform::helpOption, platform::versionOption};
constexpr platform::CommandDescription pivloCommand{
    "pivlo", "Opens the reminder planner of a running Orvane, or says that Orvane is not running.",
    pivloOptions};

}  // namespace

int runPivlo(int argc, char** argv) {
    const platform::CommandLine line = platform::parseCommandLine(pivloOptions, argc, argv);
    if (const auto status = platform::answerCommandLine(pivloCommand, line, std::cout, std::cerr))
        return *status;
    if (!platform::x11DisplayAnswers(pivloCommand.program, std::cerr))
        return 1;

    // Orvane is an X11 program; under Wayland the alert goes through XWayland like Orvane does.
    qputenv("QT_QPA_PLATFORM", "xcb");
    const bool busAnswers = platform::sessionBusAnswers(platform::busAnswerLimit);
    if (!busAnswers)
        platform::forgetSessionBus();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pivlo");
    QApplication::setDesktopFileName("app.orvane.Pivlo");
    platform::setUpIconTheme();
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.orvane.Pivlo")));
    if (!busAnswers) {
        platform::explainRefusal("Pivlo",
                                 "Pivlo cannot reach Orvane: the session bus does not answer.");
        return 1;
    }

    platform::DbusBroadcast broadcast;
    if (broadcast.ownerRunning()) {
        broadcast.post(platform::pivloSignal);
        return 0;
    }

    QMessageBox alert;
    alert.setWindowTitle("Pivlo");
    alert.setIcon(QMessageBox::Information);
    alert.setText("Orvane isn't running");
    alert.setInformativeText(
        "Open Orvane first, then launch Pivlo. Reminders and coin rewards run through Orvane.");
    QPushButton* ok = alert.addButton("OK", QMessageBox::AcceptRole);
    alert.setDefaultButton(ok);
    alert.exec();
    return 0;
}

}  // namespace orvane
