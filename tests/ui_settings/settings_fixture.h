// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QString>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_opening.h"
#include "platform/linux/icons.h"
#include "platform/linux/qt_url_parser.h"
#include "tests/features/test_store.h"
#include "ui/settings/settings_screen.h"
#include "ui/settings/settings_services.h"

namespace orvane::testing_support {

// The settings screen over a store of fakes, the toolkit's URL parser and the real icon theme;
// the keeper's permission is a knob.
class SettingsTest : public StoreTest {
  protected:
    void TearDown() override {
        screen_.reset();
        // Cards and rows removed from their click go once control returns to the loop.
        QApplication::processEvents();
    }

    SettingsServices services() {
        return SettingsServices{opening,
                                urls,
                                icons,
                                [this] { return trusted; },
                                [this] { ++permissionRequests; },
                                nullptr,
                                permissionPossible};
    }

    // The screen in a window of the settings window's size, shown, on the given tab.
    SettingsScreen& open(const QString& tab = QStringLiteral("Groups")) {
        screen_ = std::make_unique<SettingsScreen>(store(), services(), tab);
        screen_->resize(800, 590);
        screen_->show();
        QApplication::processEvents();
        return *screen_;
    }

    SettingsScreen& screen() { return *screen_; }

    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Shown, as far as the widget's own flag and its parents' inside the screen go.
    static bool shown(const QWidget* widget) { return widget && widget->isVisible(); }

    static std::string text(const QLabel* label) { return label->text().toStdString(); }

    platform::FakeOpening opening;
    platform::QtUrlParser urls;
    platform::Icons icons;
    bool trusted = true;
    bool permissionPossible = true;  // false: a Wayland session
    int permissionRequests = 0;

  private:
    std::unique_ptr<SettingsScreen> screen_;
};

}  // namespace orvane::testing_support
