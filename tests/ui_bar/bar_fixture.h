// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/themes.h"
#include "platform/fake/fake_opening.h"
#include "platform/linux/icons.h"
#include "platform/linux/qt_url_parser.h"
#include "tests/features/test_store.h"
#include "tests/ui_style/read_text.h"
#include "ui/bar/bar.h"
#include "ui/bar/bar_items.h"
#include "ui/bar/bar_services.h"
#include "ui/style/colored_popup.h"
#include "ui/style/menu_row.h"
#include "ui/style/popover.h"

namespace orvane::testing_support {

// Records what the bar asked of the shell.
class FakeBarActions final : public BarActions {
  public:
    void openLauncher() override { calls.push_back("openLauncher"); }
    void openSettings() override { calls.push_back("openSettings"); }
    void openPivloSignal() override { calls.push_back("openPivloSignal"); }
    void openCommandCenter() override { calls.push_back("openCommandCenter"); }
    void restoreAndQuit() override { calls.push_back("restoreAndQuit"); }

    std::vector<std::string> calls;
};

// Where the shell puts a 54-point bar on the 1440 × 900 test screen.
inline QRect panelFrame(const std::string& edge) {
    if (edge == "Top")
        return {0, 0, 1440, 54};
    if (edge == "Left")
        return {0, 0, 54, 900};
    if (edge == "Right")
        return {1386, 0, 54, 900};
    return {0, 846, 1440, 54};
}

// A bar over a store of fakes, in a frameless window where the shell would put the panel. The
// desktop entries it pins are real files in a temporary folder, named through the opening fake,
// with icons of the Adwaita theme, so the pictures show real icons.
class BarTest : public StoreTest {
  protected:
    void TearDown() override {
        bar_.reset();
        QApplication::processEvents();
    }

    // A desktop entry file with that icon; its name is what display() shows.
    std::string entry(const std::string& id, const std::string& name, const std::string& icon) {
        const std::string path = folder_.path().toStdString() + "/" + id + ".desktop";
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            ("[Desktop Entry]\nType=Application\nName=" + name + "\nIcon=" + icon + "\nExec=true\n")
                .c_str());
        opening.names[path] = name;
        return path;
    }

    platform::RunningApp app(std::int64_t processId, const std::string& name,
                             std::optional<std::string> path, const std::string& icon) {
        platform::RunningApp running;
        running.processId = processId;
        running.localizedName = name;
        running.desktopFilePath = std::move(path);
        running.iconName = icon;
        return running;
    }

    BarServices services() {
        const auto battery = [this] {
            ++batteryReads;
            return batteryLevel;
        };
        return {store(), actions, opening, urls, applications, icons, battery, ClockFormsCache()};
    }

    // Builds the bar over the started store and shows it on the stored edge.
    Bar& showBar() {
        bar_ = std::make_unique<Bar>(services());
        bar_->setWindowFlags(Qt::FramelessWindowHint);
        place();
        bar_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar_.get()));
        settle();
        return *bar_;
    }

    // Moves the window to the stored edge, as the shell does when the edge changes.
    void place() {
        bar_->setGeometry(panelFrame(state().edge));
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Clicks go through the window system, as the pointer's would.
    static void clickAt(QWidget* widget, QPoint at) {
        QWindow* window = widget->window()->windowHandle();
        const QPoint local = widget->mapTo(widget->window(), at);
        QTest::mousePress(window, Qt::LeftButton, {}, local);
        QApplication::processEvents();
        QTest::mouseRelease(window, Qt::LeftButton, {}, local);
        QApplication::processEvents();
    }
    static void click(QWidget* widget) { clickAt(widget, widget->rect().center()); }

    // Opens a popup by its face and returns its rows.
    static QList<MenuRow*> open(ColoredPopup* popup) {
        click(popup);
        EXPECT_TRUE(popup->showing());
        if (!popup->popover() || !popup->popover()->content())
            return {};
        return popup->popover()->content()->findChildren<MenuRow*>();
    }

    static MenuRow* row(ColoredPopup* popup, const QString& title) {
        if (!popup->popover() || !popup->popover()->content())
            return nullptr;
        for (MenuRow* candidate : popup->popover()->content()->findChildren<MenuRow*>()) {
            if (readText(candidate->text()) == title)
                return candidate;
        }
        return nullptr;
    }

    Bar& bar() { return *bar_; }

    platform::FakeOpening opening;
    platform::QtUrlParser urls;
    platform::Icons icons;
    FakeBarActions actions;
    std::optional<std::string> batteryLevel;
    int batteryReads = 0;

  private:
    QTemporaryDir folder_;
    std::unique_ptr<Bar> bar_;
};

}  // namespace orvane::testing_support
