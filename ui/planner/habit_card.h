// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "core/observable.h"
#include "core/records.h"
#include "core/shared_list.h"
#include "features/habits.h"
#include "ui/style/glass.h"

namespace orvane {

class Calendars;
class OrvaneStore;
class TextLabel;

// One bar per day, today at the right: the reminders that fell due that day, those checked off
// in the accent colour from the bottom, the rest muted above; a day without reminders leaves its
// slot empty. Hovering a bar shows its date and how many of its reminders were checked off.
class DayBars : public QWidget {
    Q_OBJECT

  public:
    static constexpr int chartHeight = 64;

    explicit DayBars(QWidget* parent = nullptr);

    void setChart(const habits::Chart& chart);
    void setAccent(const QColor& accent);

    // The day whose slot holds the point, or -1.
    int dayAt(QPointF point) const;
    QRectF slot(int day) const;
    // The tooltip of a day: its date, then "A of B checked off".
    QString describe(int day) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void hover(int day);

    habits::Chart chart_;
    QColor accent_;
    int hovered_ = -1;
};

// The History tab's lead card: the last 30 days as bars, and under them the streak and what this
// week's check-offs earned. The week is the calendar week of the locale (from Monday, or Sunday
// where weeks start then), as "this week" reads on a calendar; a rolling seven days would be
// "the last 7 days".
//
// The chart is computed when the history or the day changes, never at a tick that changed only
// the time of day; out of view the card only waits, and catches up when shown.
class HabitCard : public Glass {
    Q_OBJECT

  public:
    HabitCard(OrvaneStore& store, Calendars& calendars, QWidget* parent = nullptr);

    const habits::Chart& chart() const { return chart_; }
    DayBars* bars() const { return bars_; }
    // The line under the bars.
    QString streakText() const;
    QString weekText() const;
    int computations() const { return computations_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Recomputes when the history, the day or the zone differs from the chart's.
    void refresh();
    void follow(const OrvaneState& state);

    OrvaneStore& store_;
    Calendars& calendars_;
    habits::Chart chart_;
    bool computed_ = false;
    SharedList<Occurrence> history_;  // what chart_ was computed from
    std::int64_t today_ = 0;
    std::string zone_;
    int firstWeekday_ = 1;
    int computations_ = 0;
    ThemeRGB accent_;

    DayBars* bars_;
    TextLabel* streak_;
    TextLabel* week_;
    Subscription state_;
    Subscription now_;
};

}  // namespace orvane
