// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/controller.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include "desktop/floating_panel.h"
#include "features/themes.h"
#include "platform/fake/fake_autostart.h"
#include "platform/fake/fake_broadcast.h"
#include "platform/fake/fake_desktop_entries.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fake_opening.h"
#include "platform/fake/fake_system.h"
#include "platform/fake/fake_windows.h"
#include "platform/fake/fakes.h"
#include "platform/linux/icons.h"
#include "platform/linux/qt_url_parser.h"
#include "platform/pivlo_signal.h"
#include "ui/style/colored_popup.h"
#include "ui/style/menu_row.h"
#include "ui/style/popover.h"
#include "ui/style/theme_tabs.h"

namespace orvane {
namespace {

// Runs the deferred reactions the shell schedules on the event loop.
void settle() {
    // A reaction run in one pass can post another, which a single pass may leave waiting. The
    // count is fixed, so a longer chain of deferred steps needs more passes here.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The bar and the settings window share the title "Orvane", so the title alone is not enough: with
// panel set only a FloatingPanel matches, without it only another kind of window. Hidden windows
// are found too, and null means that no such window has been built.
QWidget* topLevel(const QString& title, bool panel = false) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() != title)
            continue;
        if (panel == (qobject_cast<FloatingPanel*>(widget) != nullptr))
            return widget;
    }
    return nullptr;
}

// Launches a real controller over fakes before each test, so a test starts with the bar already
// placed. Tests act through the controller, its store or a fake, call settle() where the reaction
// is deferred, and then look at the windows.
class ControllerTest : public ::testing::Test {
  protected:
    ControllerTest() {
        controller = std::make_unique<Controller>(ShellServices{
            StoreServices{files, clock, timers, notifications, input, applications}, screens,
            broadcast, windows, processes, settings, power, opening, urls, applications, entries,
            icons, autostart, "", 4242, std::filesystem::path()});
        controller->launch();
        settle();
    }
    ~ControllerTest() override {
        // The controller goes first, while the fakes it works with are still alive, and the events
        // it leaves behind run before they are destroyed.
        controller.reset();
        settle();
    }

    // The result of topLevel() is used unchecked, so the bar must exist. The launch in the
    // constructor sees to that.
    QRect barGeometry() const { return topLevel("Orvane", true)->geometry(); }

    platform::FakeFiles files;
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    platform::FakeScreens screens;
    platform::FakeBroadcast broadcast;
    platform::FakeWindowControl windows;
    platform::FakeProcesses processes;
    platform::FakeSettings settings;
    platform::FakePower power;
    platform::FakeOpening opening;
    platform::QtUrlParser urls;
    platform::FakeDesktopEntries entries;
    platform::Icons icons;
    platform::FakeAutostart autostart;
    std::unique_ptr<Controller> controller;
};

TEST_F(ControllerTest, TheBarFollowsItsEdgeAndTheScreen) {
    ASSERT_NE(topLevel("Orvane", true), nullptr);
    // Along the bottom the bar is as wide as the screen and 54 thick: 900 - 54 = 846 for its top.
    EXPECT_EQ(barGeometry(), QRect(0, 846, 1440, 54));

    themes::edge(controller->store(), "Left");
    EXPECT_EQ(barGeometry(), QRect(0, 846, 1440, 54)) << "the move waits for the next turn";
    settle();
    EXPECT_EQ(barGeometry(), QRect(0, 0, 54, 900));

    // The second rectangle begins 30 below the top of the first. The bar on the left edge keeps to
    // it: top 30, height 800 - 30 = 770, still 54 wide.
    screens.set(platform::ScreenFrames{{0, 0, 1280, 800}, {0, 30, 1280, 770}});
    settle();
    EXPECT_EQ(barGeometry(), QRect(0, 30, 54, 770))
        << "under the top panel, to the screen's bottom";

    screens.set(std::nullopt);  // no screen: the bar stays where it was
    settle();
    EXPECT_EQ(barGeometry(), QRect(0, 30, 54, 770));
}

// The bar never takes the focus; the tray item's menu is the keyboard's way to its main menu.
TEST_F(ControllerTest, TheTrayMenuOpensTheBarMenuForTheKeyboard) {
    // The tray's menu is picked by type, as the one top-level QMenu expected at this point. With
    // several, the last one listed would be taken.
    QMenu* tray = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget))
            tray = menu;
    }
    ASSERT_NE(tray, nullptr);
    ASSERT_FALSE(tray->actions().isEmpty());
    QAction* first = tray->actions().first();
    EXPECT_EQ(first->text(), QStringLiteral("Orvane menu"));
    // Triggering the action stands for choosing it, so the tray menu itself never has to open.
    first->trigger();
    settle();

    auto* mainMenu = topLevel("Orvane", true)->findChild<ColoredPopup*>(QStringLiteral("mainMenu"));
    ASSERT_NE(mainMenu, nullptr);
    ASSERT_TRUE(mainMenu->showing());
    // Gives the text of the first highlighted row, or an empty string when no row is lit. It reads
    // the rows afresh on each call, so it can be used before and after the keys.
    const auto lit = [mainMenu] {
        for (MenuRow* row : mainMenu->popover()->content()->findChildren<MenuRow*>()) {
            if (row->highlighted())
                return row->text();
        }
        return QString();
    };
    EXPECT_EQ(lit(), QStringLiteral("Search apps\u2026"));
    // With a null widget QTest sends the key to whatever holds the keyboard, so these presses also
    // prove that the menu took it. Five steps down from the search row land on "Top"; a row added
    // between them changes the count.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
    EXPECT_EQ(lit(), QStringLiteral("Top"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    settle();
    EXPECT_FALSE(mainMenu->showing());
    // Return must do three things: close the menu, store the edge and move the bar from the
    // bottom, y 846, to y 0.
    EXPECT_EQ(controller->store().state()->edge, "Top");
    EXPECT_EQ(barGeometry(), QRect(0, 0, 1440, 54));
}

TEST_F(ControllerTest, TheAlertFollowsThePopupsAndClosingItDismissesThem) {
    OrvaneStore& store = controller->store();
    // The alert is not built ahead of time; it first exists once there is a popup to show.
    EXPECT_EQ(topLevel("Pivlo Reminder"), nullptr);

    store.showReminderPreview();
    settle();
    QWidget* alert = topLevel("Pivlo Reminder");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());

    // Emptied by the screen: hidden, not closed.
    store.dismissReminderPopups();
    settle();
    EXPECT_FALSE(alert->isVisible());

    // Two popups at once, so that closing the alert is seen to dismiss the whole list and not just
    // one entry.
    store.showReminderPreview();
    store.showReminderPreview();
    settle();
    EXPECT_EQ(topLevel("Pivlo Reminder"), alert) << "the same window comes back";
    EXPECT_TRUE(alert->isVisible());
    alert->close();
    // Checked before settle(): closing the window empties the store's list at once, while hiding
    // may take a turn of the loop.
    EXPECT_TRUE(store.reminderPopups()->empty());
    settle();
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(ControllerTest, WindowsAreBuiltOnceAndKeptWhenClosed) {
    // Each row pairs a method that opens a window with the title it is found by and the size it
    // must open at, so one loop covers all four windows.
    const struct {
        void (Controller::*open)();
        const char* title;
        QSize size;
    } cases[] = {
        {&Controller::openSettings, "Orvane", {800, 590}},
        {&Controller::openLauncher, "Orvane app launcher", {620, 520}},
        {&Controller::openCommandCenter, "Orvane Command Center", {680, 460}},
        {&Controller::openPivloSignal, "Pivlo", {850, 620}},
    };
    for (const auto& c : cases) {
        (controller.get()->*c.open)();
        // No settle() comes before this, so the window must exist and be visible by the time the
        // opening method returns.
        QWidget* window = topLevel(c.title);
        ASSERT_NE(window, nullptr) << c.title;
        EXPECT_TRUE(window->isVisible()) << c.title;
        EXPECT_EQ(window->size(), c.size) << c.title;
        EXPECT_GE(window->minimumWidth(), 560) << c.title;
        window->close();
        EXPECT_FALSE(window->isVisible()) << c.title;
        (controller.get()->*c.open)();
        // The same pointer after closing and opening again means the window was only hidden. A
        // rebuilt one would lose what it held, and the pointer above would dangle.
        EXPECT_EQ(topLevel(c.title), window) << c.title;
        EXPECT_TRUE(window->isVisible()) << c.title;
    }
}

TEST_F(ControllerTest, PivloAndASecondStartReachTheirWindows) {
    broadcast.deliver(platform::pivloSignal);
    ASSERT_NE(topLevel("Pivlo"), nullptr);
    EXPECT_TRUE(topLevel("Pivlo")->isVisible());

    broadcast.deliver("app.orvane.Orvane.something-else");
    // The bar has this title too, but it is a panel and so is passed over; null here means that no
    // settings window was opened.
    EXPECT_EQ(topLevel("Orvane"), nullptr) << "only the open-Pivlo name is honoured";
    broadcast.claimed = true;  // as the program's start claims the name before the controller
    broadcast.activate();
    ASSERT_NE(topLevel("Orvane"), nullptr);
    EXPECT_TRUE(topLevel("Orvane")->isVisible());
}

TEST_F(ControllerTest, TheSettingsSwitchStartingAtLogin) {
    controller->openSettings();
    auto* tabs = topLevel("Orvane")->findChild<ThemeTabs*>();
    ASSERT_NE(tabs, nullptr);
    // The login switch sits on the Appearance page, so that tab has to be selected before the
    // search for the button.
    tabs->setSelected("Appearance");
    QAbstractButton* login = nullptr;
    for (auto* button : topLevel("Orvane")->findChildren<QAbstractButton*>()) {
        if (button->text() == "Start Orvane at login")
            login = button;
    }
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->isChecked());
    // click() flips the button and runs its handler. The fake must end up switched on, and the
    // button must agree with it.
    login->click();
    EXPECT_TRUE(autostart.on);
    EXPECT_TRUE(login->isChecked());

    autostart.failing = true;  // a refused write shows what holds
    // This click asks for off, but the write is refused. The fake stays on, so the button has to
    // return to checked instead of keeping the state the click gave it.
    login->click();
    EXPECT_TRUE(autostart.on);
    EXPECT_TRUE(login->isChecked());
}

}  // namespace
}  // namespace orvane
