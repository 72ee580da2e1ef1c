// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/controller.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "desktop/battery.h"
#include "desktop/floating_panel.h"
#include "features/themes.h"
#include "platform/pivlo_signal.h"
#include "ui/alert/reminder_alert_screen.h"
#include "ui/bar/bar.h"
#include "ui/bar/bar_look.h"
#include "ui/commands/command_center.h"
#include "ui/launcher/launcher_screen.h"
#include "ui/planner/pivlo_screen.h"
#include "ui/settings/settings_screen.h"
#include "ui/style/colored_popup.h"
#include "ui/style/symbol_label.h"

namespace orvane {

namespace {

// Runs the desktop side of the program: the bar in its floating panel, the windows opened from it,
// the tray item, the shortcuts and the dock session. The constructor puts the services together,
// and launch then builds the panel and the bar, starts the keeper and subscribes to the store.
// Store changes that move the panel or show the reminder alert act through zero timers, on a later
// turn of the event loop. Windows are made at their first opening and reused after that.
// terminate, which the destructor calls too, stops the keeper and restores the dock.
constexpr QSize panelSize{850, 62};
constexpr QSize minimumWindowSize{560, 390};
constexpr QSize alertSize{760, 430};
constexpr QSize minimumAlertSize{540, 320};

QRect toQRect(const Rect& r) {
    return QRect(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                 static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
}

// Orvane's files in the cache folder; a write that fails leaves the answer to be worked out again.
ClockFormsCache clockFormsCache(platform::Files& files, const std::filesystem::path& cacheHome) {
    if (cacheHome.empty())
        return {};
    const std::filesystem::path folder = cacheHome / "orvane";
    // folder is captured by copy because both functions outlive this call. files is captured by
    // reference and must live as long as the cache does.
    return {[&files, folder](const std::string& name) -> std::optional<std::string> {
                auto bytes = files.readAll(folder / name);
                if (!bytes)
                    return std::nullopt;
                return std::move(bytes).value();
            },
            [&files, folder](const std::string& name, const std::string& bytes) {
                // The folder is made at the first write, not when the cache is set up, so a run
                // that saves nothing leaves no empty folder.
                if (files.createFolders(folder))
                    files.writeAtomically(folder / name, bytes);
            }};
}

Rect toRect(const QRect& r) {
    return {static_cast<double>(r.x()), static_cast<double>(r.y()), static_cast<double>(r.width()),
            static_cast<double>(r.height())};
}

// The icon theme's lookup parses the theme's index and maps its cache; the bar shows no icon of
// its own, so the program's icon is looked up when the first window that carries it is made.
void useProgramIcon() {
    // The initialiser of a local static runs once, so later windows skip the lookup.
    static const bool lookedUp = [] {
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.orvane.Orvane")));
        return true;
    }();
    (void)lookedUp;
}

// Works on a copy, so the caller's services keep their own calendars pointer. The copy points at
// calendars, which must outlive whatever is built from it.
StoreServices withCalendars(StoreServices services, Calendars& calendars) {
    services.calendars = &calendars;
    return services;
}

}  // namespace

// The initialisers after the first read services_, because the parameter has been moved from by
// then. Members are initialised in the order the class declares them, not the order of this list,
// so services_ must be declared before the others and dockBackend_ before dockSession_, which
// dereferences it.
Controller::Controller(ShellServices services)
    : services_(std::move(services)),
      store_(withCalendars(services_.store, calendars_)),
      dockBackend_(
          makeDockBackend(services_.currentDesktop, services_.processes, services_.store.files)),
      dockSession_(services_.settings, *dockBackend_),
      keeper_(WindowKeeper::Services{services_.store.timers, services_.store.clock,
                                     services_.store.input, services_.store.applications,
                                     services_.windows},
              services_.ownProcessId) {}

Controller::~Controller() {
    terminate();
}

void Controller::launch() {
    panel_ = std::make_unique<FloatingPanel>();
    bar_ = new Bar(BarServices{store_, *this, services_.opening, services_.urls,
                               services_.applications, services_.icons,
                               [this] { return Battery::status(services_.power); },
                               clockFormsCache(services_.store.files, services_.cacheHome)});
    panel_->setContent(bar_);
    // Also shows the panel for the first time. With no primary screen it stays hidden until a
    // screen change calls reposition.
    position();
    // The dock session waits on the disk (its marker is synced before the dock changes), so it
    // follows the bar's first map rather than delaying it.
    QTimer::singleShot(0, this, [this] {
        // terminate may have run before this turn of the loop, and entering after it would change
        // the dock again with nothing left to restore it.
        if (!terminated_)
            dockSession_.enter();
    });

    // Passed as a function, so the keeper can ask for the panel's present place instead of keeping
    // the one it had at launch.
    keeper_.start([this] { return barArea(); });

    // The edge, with repeats dropped; the current value counts as the first change. The panel
    // moves on the next turn of the loop, when the store holds the new state for everyone.
    shownEdge_ = store_.state()->edge;
    QTimer::singleShot(0, this, [this] { position(); });
    bag_.push_back(store_.state().subscribe([this](const OrvaneState& state) {
        if (shownEdge_ == state.edge)
            return;
        shownEdge_ = state.edge;
        QTimer::singleShot(0, this, [this] { position(); });
    }));

    auto followPopups = [this](const std::vector<Occurrence>& popups) {
        // Only the answer to whether there are popups goes into the timer. The list is a reference
        // that may be gone by the time the timer fires.
        QTimer::singleShot(0, this, [this, show = !popups.empty()] {
            if (show) {
                openReminderAlert();
            } else if (reminderAlertWindow_) {
                reminderAlertWindow_->hide();  // hidden, not closed: the popups are gone already
            }
        });
    };
    // Called once by hand with the current list, so popups already waiting at launch bring up the
    // alert without a further change.
    followPopups(store_.reminderPopups().get());
    bag_.push_back(store_.reminderPopups().subscribe(followPopups));

    screenChanges_ = services_.screens.onChange([this] { reposition(); });
    services_.broadcast.observe(platform::pivloSignal, [this] { openPivloSignal(); });
    services_.broadcast.onActivationRequest([this] { openSettings(); });

    // Needs panel_, which becomes the parent of the shortcuts.
    installShortcuts();
    buildStatusItem();
}

void Controller::terminate() {
    if (terminated_)
        return;
    // Set before the work, so a second call, such as the destructor's, does nothing and the dock
    // session's start, if still pending, is held back.
    terminated_ = true;
    keeper_.stop();
    dockSession_.restore();
}

// Leaves terminated_ unset, so a later terminate still stops the keeper and calls restore once
// more; restore has to bear being called twice.
void Controller::restoreAndQuit() {
    dockSession_.restore();
    QCoreApplication::quit();
}

void Controller::reposition() {
    position();
}

// Does nothing before launch or without a primary screen, leaving the panel where it was.
// Otherwise it shows and raises the panel each time, not just when the place has changed.
void Controller::position() {
    if (!panel_)
        return;
    const auto screen = services_.screens.primary();
    if (!screen)
        return;
    const Rect frame = barFrame(store_.state()->edge, *screen);
    panel_->setGeometry(toQRect(frame));
    panel_->show();
    panel_->raise();
}

std::optional<BarArea> Controller::barArea() const {
    if (!panel_)
        return std::nullopt;
    const auto screen = services_.screens.primary();
    if (!screen)
        return std::nullopt;
    // The namespace is needed because this method hides the free function of the same name. The
    // area comes from the panel's actual geometry rather than from barFrame, so it follows
    // wherever the panel really is.
    return orvane::barArea(*screen, toRect(panel_->geometry()),
                           themes::windowGuard(store_.state().get()));
}

// Takes over view: adding it to the layout makes it a child of the window, which deletes it. The
// window comes back still hidden, and front shows it.
std::unique_ptr<QWidget> Controller::window(const QString& title, QWidget* view, QSize size) {
    useProgramIcon();
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    window->setWindowTitle(title);
    window->setMinimumSize(minimumWindowSize);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->resize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres on the area left free by panels and docks, not on the whole screen. A window of
        // 800 by 590 in a free area of 1920 by 1040 at the origin goes to (560, 225).
        QRect placed(QPoint(), size);
        placed.moveCenter(screen->availableGeometry().center());
        window->move(placed.topLeft());
    }
    return window;
}

void Controller::front(QWidget& window) {
    window.show();
    // Clears just the minimised bit, so a maximised window comes back maximised. Raising and
    // activating alone would leave a minimised window down.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.raise();
    window.activateWindow();
}

void Controller::openSettings() {
    // Closing a window made by window() merely hides it, as it is not set to delete itself on
    // close. The pointer therefore stays valid, and the next opening shows the same view again.
    // The permission state is passed as a function and can be asked again later, while
    // permissionPossible is read once, here.
    if (!mainWindow_)
        mainWindow_ =
            window("Orvane",
                   new SettingsScreen(
                       store_, SettingsServices{services_.opening, services_.urls, services_.icons,
                                                [this] { return keeper_.trusted(); },
                                                [this] { keeper_.requestPermission(); },
                                                &services_.autostart,
                                                services_.windows.permissionPossible()}),
                   {800, 590});
    front(*mainWindow_);
}

void Controller::openLauncher() {
    if (!launcherWindow_) {
        launcherWindow_ = window(
            "Orvane app launcher",
            new LauncherScreen(
                store_, LauncherServices{services_.entries, services_.opening, services_.urls,
                                         services_.applications, services_.icons}),
            {620, 520});
    }
    front(*launcherWindow_);
}

void Controller::openCommandCenter() {
    if (!commandWindow_) {
        commandWindow_ = window("Orvane Command Center", new CommandCenter(store_), {680, 460});
    }
    front(*commandWindow_);
}

void Controller::openPivloSignal() {
    if (!pivloWindow_)
        pivloWindow_ = window("Pivlo", new PivloScreen(store_, calendars_), {850, 620});
    front(*pivloWindow_);
}

void Controller::openReminderAlert() {
    if (!reminderAlertWindow_) {
        reminderAlertWindow_ = window(
            "Pivlo Reminder", new ReminderAlertScreen(store_, services_.store.clock), alertSize);
        // Replaces the minimum of 560 by 390 that window() sets with 540 by 320, as the alert may
        // be made smaller than the other windows.
        reminderAlertWindow_->setMinimumSize(minimumAlertSize);
        // Has to come before front: Qt hides a window whose flags change, and it would need
        // showing again.
        reminderAlertWindow_->setWindowFlag(Qt::WindowStaysOnTopHint);
        // Sends the alert's events through eventFilter, which is how closing it reaches the store.
        reminderAlertWindow_->installEventFilter(this);
    }
    front(*reminderAlertWindow_);
}

bool Controller::eventFilter(QObject* watched, QEvent* event) {
    // Only the user closes the alert; hiding it because the popups went away sends no close.
    if (event->type() == QEvent::Close && watched == reminderAlertWindow_.get()) {
        // The emptied list comes back through the subscription made in launch, which then hides a
        // window that is already closing. The event itself is passed on below, so the close goes
        // ahead.
        store_.dismissReminderPopups();
    }
    return QObject::eventFilter(watched, event);
}

void Controller::installShortcuts() {
    struct Binding {
        QKeySequence keys;
        void (Controller::*action)();
    };
    const Binding bindings[] = {
        {QKeySequence("Ctrl+,"), &Controller::openSettings},
        {QKeySequence("Ctrl+D"), &Controller::openPivloSignal},
    };
    for (const auto& binding : bindings) {
        auto* shortcut = new QShortcut(binding.keys, panel_.get());
        // The shortcuts belong to the panel, and by default would work only while its window is
        // active. This context makes them work from every window of the program.
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, binding.action);
    }
    auto* quit = new QShortcut(QKeySequence("Ctrl+Q"), panel_.get());
    quit->setContext(Qt::ApplicationShortcut);
    // Leaves the event loop without touching the dock here; restoring it is left to terminate.
    connect(quit, &QShortcut::activated, qApp, &QCoreApplication::quit);
}

void Controller::openBarMenu() {
    // bar_ is set in launch, so before that the call does nothing.
    if (bar_)
        bar_->mainMenu()->openFromKeyboard();
}

void Controller::buildStatusItem() {
    statusMenu_ = std::make_unique<QMenu>();
    struct Entry {
        const char* title;
        void (Controller::*action)();
    };
    const Entry entries[] = {
        {"Orvane menu", &Controller::openBarMenu},
        {"Open Orvane settings", &Controller::openSettings},
        {"Search apps", &Controller::openLauncher},
        {"Pivlo", &Controller::openPivloSignal},
        {"Command Center", &Controller::openCommandCenter},
        {"Restore Dock & Quit", &Controller::restoreAndQuit},
    };
    for (const auto& entry : entries) {
        // Qt reads "&" as a mnemonic marker; doubled it shows as itself.
        QString title = QString::fromUtf8(entry.title).replace("&", "&&");
        connect(statusMenu_->addAction(title), &QAction::triggered, this, entry.action);
    }
    statusItem_ = std::make_unique<QSystemTrayIcon>(
        style::symbolIcon("safari.fill", bar::accent(), {16, 22, 24, 32, 48, 64}));
    statusItem_->setToolTip("Orvane");
    // The tray icon does not take ownership of the menu, so statusMenu_ keeps it alive for both
    // this and the popup on a click.
    statusItem_->setContextMenu(statusMenu_.get());
    connect(statusItem_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A click shows the same menu as a right click, as a panel's status item does.
                if (reason == QSystemTrayIcon::Trigger)
                    statusMenu_->popup(QCursor::pos());
            });
    statusItem_->show();
}

}  // namespace orvane
