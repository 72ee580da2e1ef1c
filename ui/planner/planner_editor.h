// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

#include "core/instant.h"
#include "core/observable.h"
#include "core/records.h"
#include "ui/style/glass.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class Calendars;
class CountStepper;
class OrvaneStore;
class PushButton;
class TextField;
class TextLabel;
class TimePicker;
class ToggleSwitch;

// The card of the two editor tabs: the goal's title, its times (a window and a count for random
// reminders, or exact times), "Repeat daily" and "Add goal to the pile". Both tabs share the
// typed values; `fixed` only says which kind of goal the button adds.
class PlannerEditor : public Glass {
    Q_OBJECT

  public:
    static constexpr std::size_t titleLimit = 100;  // user-perceived characters
    static constexpr int largestCount = 10;

    // start and end: the window's ends as instants, of which only the hour and minute count.
    PlannerEditor(OrvaneStore& store, Calendars& calendars, Instant start, Instant end,
                  QWidget* parent = nullptr);

    bool fixed() const { return fixed_; }
    void setFixed(bool fixed);

    // The goal the button would add now, with a new id; what add() hands to the store.
    Goal goal() const;
    // The button's action: refuses exact times that do not all parse (under "Clock Goblin"),
    // else adds the goal and clears the title once the store reports no error.
    void add();

    Instant start() const { return start_; }
    Instant end() const { return end_; }

    QLabel* heading() const;
    QLineEdit* titleField() const;
    QLineEdit* exactField() const;
    TimePicker* startPicker() const { return startPicker_; }
    TimePicker* endPicker() const { return endPicker_; }
    CountStepper* countStepper() const { return count_; }
    ToggleSwitch* dailySwitch() const { return daily_; }
    QPushButton* addButton() const;
    QWidget* timeRow() const { return timeRow_; }
    QWidget* exactRow() const { return exactRow_; }

  private:
    void refresh();
    void showWindow();
    Instant picked(Instant day, const QTime& time) const;

    OrvaneStore& store_;
    Calendars& calendars_;
    bool fixed_ = false;
    Instant start_;
    Instant end_;
    std::string shownZone_;

    TextLabel* heading_;
    TextField* title_;
    QWidget* exactRow_;
    TextField* exact_;
    QWidget* timeRow_;
    TimePicker* startPicker_;
    TimePicker* endPicker_;
    CountStepper* count_;
    ToggleSwitch* daily_;
    PushButton* add_;
    Subscription now_;
};

}  // namespace orvane
