// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/core/reminder_store.h"
#include "ui/planner/goal_list.h"
#include "ui/planner/pivlo_screen.h"
#include "ui/planner/planner_editor.h"
#include "ui/planner/reminder_list.h"

// Failures show the text, not its UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace orvane::testing_support {

// The planner screen over a store of fakes in Berlin's zone, at noon on 4 May 2026, in a window
// of the size the shell gives it.
class PlannerTest : public orvane::testing::ReminderStoreTest {
  protected:
    static constexpr const char* noon = "2026-05-04 12:00 +02:00";

    void SetUp() override { clock.wallClock = orvane::testing::wall(noon); }
    void TearDown() override {
        screen_.reset();
        QApplication::processEvents();
    }

    PivloScreen& open(const OrvaneState& saved = {}) {
        start(saved);
        screen_ = std::make_unique<PivloScreen>(store(), calendar);
        screen_->resize(850, 620);
        screen_->show();
        QApplication::processEvents();
        return *screen_;
    }

    PivloScreen& screen() { return *screen_; }
    PlannerEditor& editor() { return *screen_->editor(); }
    ReminderList& list() { return *screen_->reminders(); }

    void showTab(const char* tab) {
        screen_->setTab(QString::fromUtf8(tab));
        QApplication::processEvents();
    }

    // Types into a field as the user would: focus, select all, then the keys; text beyond ASCII,
    // which has no keys here, arrives as an input method would put it.
    static void retype(QLineEdit& field, const QString& text) {
        field.setFocus();
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
        if (ascii)
            QTest::keyClicks(&field, text);
        else
            field.insert(text);
    }

    void clickAdd() {
        QTest::mouseClick(editor().addButton(), Qt::LeftButton);
        QApplication::processEvents();
    }

    std::vector<std::string> goalTitles() {
        std::vector<std::string> titles;
        for (const GoalCard* card : screen_->goals()->cards())
            titles.push_back(card->title()->text().toStdString());
        return titles;
    }

  private:
    std::unique_ptr<PivloScreen> screen_;
};

}  // namespace orvane::testing_support
