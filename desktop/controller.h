// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/store.h"
#include "desktop/dock_backends.h"
#include "desktop/dock_session.h"
#include "desktop/placement.h"
#include "desktop/window_keeper.h"
#include "platform/autostart.h"
#include "platform/broadcast.h"
#include "platform/desktop_entries.h"
#include "platform/opening.h"
#include "platform/power.h"
#include "platform/processes.h"
#include "platform/screens.h"
#include "platform/settings.h"
#include "platform/url.h"
#include "platform/window_control.h"
#include "ui/bar/bar_services.h"

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace orvane {

namespace platform {
class Icons;
}  // namespace platform

class Bar;
class FloatingPanel;

// Everything the shell takes from the platform; all of it outlives the controller.
struct ShellServices {
    StoreServices store;
    platform::Screens& screens;
    platform::Broadcast& broadcast;
    platform::WindowControl& windows;
    platform::Processes& processes;
    platform::Settings& settings;
    platform::Power& power;
    platform::Opening& opening;
    platform::UrlParser& urls;
    platform::Applications& applications;
    platform::DesktopEntries& entries;
    const platform::Icons& icons;
    platform::Autostart& autostart;
    std::string currentDesktop;  // XDG_CURRENT_DESKTOP, which picks the dock backend
    std::int64_t ownProcessId = 0;
    // The user's cache folder ($XDG_CACHE_HOME, else ~/.cache); empty for none.
    std::filesystem::path cacheHome;
};

// The composition root of the running program. Members are declared in the order they are
// built: the store first (every view reads it), then the dock session and the window keeper,
// then the desktop objects that launch() creates. Everything it creates it owns.
class Controller final : public QObject, public BarActions {
    Q_OBJECT

  public:
    explicit Controller(ShellServices services);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;
    Controller(Controller&&) = delete;
    Controller& operator=(Controller&&) = delete;
    ~Controller() override;

    // Hides the dock, shows the bar on its edge, starts the keeper, subscribes to the store and
    // the desktop, and installs the tray item and the shortcuts. Run once the event loop runs.
    void launch();

    // The end of every quit path: stop the keeper, put the dock back.
    void terminate();

    void openSettings() override;
    void openLauncher() override;
    void openCommandCenter() override;
    void openPivloSignal() override;
    void restoreAndQuit() override;
    void reposition();

    OrvaneStore& store() { return store_; }

  private:
    void position();
    std::optional<BarArea> barArea() const;
    void openReminderAlert();
    // The bar's main menu, lit for the keyboard: the bar itself never takes the focus.
    void openBarMenu();
    void buildStatusItem();
    void installShortcuts();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A standard window of the program: titled, closable, resizable, centred, kept when closed.
    std::unique_ptr<QWidget> window(const QString& title, QWidget* view, QSize size);
    static void front(QWidget& window);

    ShellServices services_;
    HostCalendar calendars_;  // the user's zone, read afresh so a change of zone is followed
    OrvaneStore store_;
    std::unique_ptr<DockBackend> dockBackend_;
    DockSession dockSession_;
    WindowKeeper keeper_;

    std::unique_ptr<FloatingPanel> panel_;
    Bar* bar_ = nullptr;  // the panel's content, owned by it
    std::unique_ptr<QWidget> mainWindow_;
    std::unique_ptr<QWidget> pivloWindow_;
    std::vector<Subscription> bag_;
    Subscription screenChanges_;
    std::unique_ptr<QMenu> statusMenu_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    std::unique_ptr<QWidget> launcherWindow_;
    std::unique_ptr<QWidget> commandWindow_;
    std::unique_ptr<QWidget> reminderAlertWindow_;

    std::optional<std::string> shownEdge_;
    bool terminated_ = false;
};

}  // namespace orvane
