#include "pivlo/pivlo.h"

#include <QApplication>
#include <QIcon>

#include "platform/linux/dbus_broadcast.h"
#include "platform/linux/icons.h"
#include "platform/pivlo_signal.h"
#include "ui/alert/not_running_alert.h"
#include "ui/style/program_look.h"
#include "ui/style/symbols.h"

namespace orvane {

int runPivlo(int argc, char** argv) {
    // Orvane is an X11 program; under Wayland the alert goes through XWayland like Orvane does.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pivlo");
    QApplication::setDesktopFileName("app.orvane.Pivlo");
    platform::setUpIconTheme();
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.orvane.Pivlo")));

    platform::DbusBroadcast broadcast;
    if (broadcast.ownerRunning()) {
        broadcast.post(platform::pivloSignal);
        return 0;
    }

    style::useProgramLook(app);
    style::loadSymbolFont();
    NotRunningAlert alert;
    alert.exec();
    return 0;
}

}  // namespace orvane
