// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "core/observable.h"
#include "core/records.h"
#include "ui/style/glass.h"

class QLabel;
class QVBoxLayout;

namespace orvane {

class Calendar;
class Calendars;
class OrvaneStore;
class TextLabel;

// A symbol on the standard button face, drawn in a colour of its own: the destructive trash
// button of a goal.
class TrashButton : public QAbstractButton {
    Q_OBJECT

  public:
    TrashButton(std::string_view symbol, const QColor& color, QWidget* parent = nullptr);

    const std::string& symbol() const { return symbol_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string symbol_;
    QColor color_;
};

// One goal's card: its title, when it reminds next, "Daily" for a daily goal, and the trash
// button.
class GoalCard : public Glass {
    Q_OBJECT

  public:
    GoalCard(OrvaneStore& store, const Goal& goal, QWidget* parent = nullptr);

    const Uuid& id() const { return id_; }
    void display(const Goal& goal, Instant now, const Calendar& calendar);

    QLabel* title() const;
    QLabel* next() const;
    QLabel* daily() const { return daily_; }
    TrashButton* trash() const { return trash_; }

    // "Next: " and the date and time of the next reminder, or that all have come.
    static QString nextText(const Goal& goal, Instant now, const Calendar& calendar);

  private:
    Uuid id_;
    TextLabel* title_;
    TextLabel* next_;
    QLabel* daily_;
    TrashButton* trash_;
};

// "Your goals" and one card per goal of the editor tab shown, in stored order. The cards follow
// the store in place: a goal that stays keeps its card, and the next-reminder texts follow the
// store's clock.
class GoalList : public QWidget {
    Q_OBJECT

  public:
    GoalList(OrvaneStore& store, Calendars& calendars, QWidget* parent = nullptr);

    void setFixed(bool fixed);
    const std::vector<GoalCard*>& cards() const { return cards_; }

  private:
    void follow(const std::vector<Goal>& goals);
    void showTimes();

    OrvaneStore& store_;
    Calendars& calendars_;
    bool fixed_ = false;
    QVBoxLayout* column_;
    std::vector<Goal> shown_;
    std::vector<GoalCard*> cards_;
    Subscription state_;
    Subscription now_;
};

}  // namespace orvane
