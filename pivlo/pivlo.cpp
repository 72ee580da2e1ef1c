#include "pivlo/pivlo.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "platform/linux/dbus_broadcast.h"
#include "platform/linux/icons.h"
#include "platform/linux/session_bus_probe.h"
#include "platform/linux/start_refusal.h"
#include "platform/pivlo_signal.h"

namespace orvane {

int runPivlo(int argc, char** argv) {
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
