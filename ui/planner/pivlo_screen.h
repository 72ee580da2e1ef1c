// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "core/instant.h"
#include "core/observable.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace orvane {

class RestoreButton;

class Calendars;
class EmojiLabel;
class GoalList;
class HabitCard;
class OrvaneBackground;
class OrvaneStore;
class PlannerEditor;
class ReminderList;
class ThemeTabs;

// The content of the Pivlo window, the reminder planner: the header with "Preview reminder", the
// four tabs, the store's error line, and under the tabs either the goal editor with the goals of
// its kind ("Roll the Dice", "Clock Goblin") or the reminder list ("Check-offs +5", "History").
//
// The shell makes it once and keeps it, so the tab and the typed values live as long as the
// program. The window's default start and end are 13:00 and 22:00 of the day it is made (the
// start of that day plus 46,800 and 79,200 seconds, in the calendar's zone).
class PivloScreen : public QWidget {
    Q_OBJECT

  public:
    // calendars: the user's calendar, the one the store plans with.
    PivloScreen(OrvaneStore& store, Calendars& calendars, QWidget* parent = nullptr);
    ~PivloScreen() override;

    const QString& tab() const { return tab_; }
    void setTab(const QString& tab);

    ThemeTabs* tabs() const { return tabs_; }
    PlannerEditor* editor() const { return editor_; }
    GoalList* goals() const { return goals_; }
    ReminderList* reminders() const { return reminders_; }
    HabitCard* habitCard() const { return habitCard_; }
    QLabel* errorLine() const { return error_; }
    RestoreButton* restoreButton() const { return restore_; }
    QPushButton* previewButton() const { return preview_; }
    EmojiLabel* petLabel() const { return pet_; }

  private:
    void showError(const std::string& error);

    OrvaneStore& store_;
    QString tab_;
    OrvaneBackground* background_;
    ThemeTabs* tabs_;
    QLabel* error_;
    RestoreButton* restore_;
    QStackedWidget* pages_;
    QScrollArea* editorPage_;
    PlannerEditor* editor_;
    GoalList* goals_;
    QWidget* remindersPage_;
    HabitCard* habitCard_;
    ReminderList* reminders_;
    QPushButton* preview_;
    EmojiLabel* pet_;
    Subscription errorSubscription_;
    Subscription petSubscription_;
};

}  // namespace orvane
