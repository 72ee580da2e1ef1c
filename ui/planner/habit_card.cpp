// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/planner/habit_card.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "core/calendar.h"
#include "core/coin_economy.h"
#include "core/store.h"
#include "features/themes.h"
#include "ui/planner/planner_dates.h"
#include "ui/style/colors.h"
#include "ui/style/shapes.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;

// Draws the recent days' reminders as bars and writes the streak and the week's coins under them.
// HabitCard::refresh() is the one place where the chart is computed: state changes, clock ticks
// and being shown all lead there, and it returns early when nothing the chart is keyed on has
// changed. The result goes to DayBars and to the two labels. In DayBars, slot() fixes each day's
// place, and painting, hit testing and tooltips all use it, so they agree at any width.
constexpr double gap = 4;
constexpr double narrowestBar = 3;
constexpr double cornerRadius = 4;
// A day with reminders keeps a visible bar however many another day had.
constexpr double shortestBar = 4;
constexpr int lineGap = 10;
// Day numbers count from 1970-01-01, whose Julian day this is.
constexpr qint64 julianDayOf1970 = 2'440'588;

}  // namespace

DayBars::DayBars(QWidget* parent) : QWidget(parent), accent_(style::qColor(themes::defaultAccent)) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DayBars::setChart(const habits::Chart& chart) {
    chart_ = chart;
    update();
}

void DayBars::setAccent(const QColor& accent) {
    if (accent == accent_)
        return;
    accent_ = accent;
    update();
}

QSize DayBars::sizeHint() const {
    // 12 pixels a day: 360 wide for 30 days.
    return {habits::chartDays * 12, chartHeight};
}

QSize DayBars::minimumSizeHint() const {
    const int days = habits::chartDays;
    // The narrowest bars with gaps of 1 pixel: for 30 days, 30 * 3 + 29 = 119.
    return {static_cast<int>(days * narrowestBar + (days - 1) * 1.0), chartHeight};
}

QRectF DayBars::slot(int day) const {
    const int days = static_cast<int>(chart_.days.size());
    // Also covers an empty chart, where the divisions below would be by zero.
    if (day < 0 || day >= days)
        return {};
    // The gaps narrow before the bars do.
    const double space = std::min(gap, std::max(1.0, width() / (days * 4.0)));
    const double bar = std::max(1.0, (width() - space * (days - 1)) / days);
    return {day * (bar + space), 0, bar, static_cast<double>(height())};
}

// Days are tried from the left and the first one ending beyond the point wins, so no left edge
// needs testing. Right of the last bar, 2 pixels still count as that day; further out the answer
// is -1.
int DayBars::dayAt(QPointF point) const {
    for (int day = 0; day < static_cast<int>(chart_.days.size()); ++day) {
        const QRectF area = slot(day);
        // The gap beside a bar belongs to it, so the pointer never falls between two days.
        if (point.x() < area.right() + gap / 2 && point.y() >= 0 && point.y() < height())
            return day;
    }
    return -1;
}

QString DayBars::describe(int day) const {
    if (day < 0 || day >= static_cast<int>(chart_.days.size()))
        return {};
    const habits::Day& shown = chart_.days[static_cast<std::size_t>(day)];
    const QLocale locale;
    // Day 0 becomes Julian day 2440588, which is 1970-01-01; day 31 is then 1970-02-01.
    const QString date = locale.toString(QDate::fromJulianDay(shown.number + julianDayOf1970),
                                         planner::abbreviatedDateFormat(locale));
    if (shown.due == 0)
        return date + QStringLiteral("\nNo reminders");
    return date + QStringLiteral("\n%1 of %2 checked off").arg(shown.checked).arg(shown.due);
}

bool DayBars::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int day = dayAt(help->pos());
        if (day < 0) {
            QToolTip::hideText();
            // Although true is returned, an ignored tooltip event goes on to the parent widget.
            event->ignore();
        } else {
            // The slot's rectangle ties the tip to one day: it disappears once the pointer leaves
            // that slot.
            QToolTip::showText(help->globalPos(), describe(day), this, slot(day).toAlignedRect());
        }
        return true;
    }
    return QWidget::event(event);
}

void DayBars::mouseMoveEvent(QMouseEvent* event) {
    hover(dayAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void DayBars::leaveEvent(QEvent* event) {
    hover(-1);
    QWidget::leaveEvent(event);
}

void DayBars::hover(int day) {
    // The pointer sends many moves within one day; only a change of day repaints.
    if (day == hovered_)
        return;
    hovered_ = day;
    update();
}

void DayBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = style::primary(palette());
    // The busiest day sets the scale and fills the whole height. Starting at 1 keeps the divisor
    // above zero.
    int most = 1;
    for (const habits::Day& day : chart_.days)
        most = std::max(most, day.due);

    for (int i = 0; i < static_cast<int>(chart_.days.size()); ++i) {
        const habits::Day& day = chart_.days[static_cast<std::size_t>(i)];
        const QRectF area = slot(i);
        const double radius = std::min(cornerRadius, area.width() / 2);
        // Every day gets this faint background, with or without reminders, and the hovered one a
        // stronger tint.
        painter.fillPath(style::continuousRect(area, radius),
                         style::withAlpha(primary, i == hovered_ ? 0.12 : 0.05));
        if (day.due == 0)
            continue;
        // At a height of 64 with 8 reminders on the busiest day, 4 make a bar of 32. One where
        // another day has 40 would get 1.6 and is raised to 4. The height is a double, so the
        // division keeps its fraction.
        const double tall = std::max(shortestBar, area.height() * day.due / most);
        const QRectF bar(area.left(), area.bottom() - tall, area.width(), tall);
        const QPainterPath shape = style::continuousRect(bar, radius);
        painter.fillPath(shape, style::withAlpha(primary, 0.24));
        if (day.checked == 0)
            continue;
        // A share of the bar, not of the slot, so a fully checked day is filled to its top even
        // when the bar was raised: 1 of 4 in a bar of 32 fills 8.
        const double done = tall * day.checked / day.due;
        painter.save();
        // The clip gives the plain rectangle the bar's rounded corners. restore() must lift it
        // again, or the next days would be painted inside this bar only.
        painter.setClipPath(shape);
        painter.fillRect(QRectF(bar.left(), bar.bottom() - done, bar.width(), done), accent_);
        painter.restore();
    }
}

HabitCard::HabitCard(OrvaneStore& store, Calendars& calendars, QWidget* parent)
    : Glass(parent), store_(store), calendars_(calendars) {
    column()->setSpacing(lineGap);
    bars_ = new DayBars(this);
    column()->addWidget(bars_);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(lineGap);
    // Filled from the start, so the card keeps its height when its first chart arrives.
    streak_ = new TextLabel(streakText(), style::font(TextStyle::headline), Tone::primary, this);
    week_ = new TextLabel(weekText(), style::font(TextStyle::body), Tone::secondary, this);
    line->addWidget(streak_);
    line->addStretch(1);
    line->addWidget(week_);
    column()->addLayout(line);

    // Set by hand once, because refresh() doesn't deal with the accent. The first chart is left to
    // showEvent().
    accent_ = themes::accentTheme(store_.state().get());
    bars_->setAccent(style::qColor(accent_));
    state_ = store_.state().subscribe([this](const OrvaneState& state) { follow(state); });
    now_ = store_.now().subscribe([this](Instant) {
        if (isVisible())
            refresh();
    });
}

QString HabitCard::streakText() const {
    return QStringLiteral("Streak: %1 days").arg(chart_.streak);
}

QString HabitCard::weekText() const {
    return QStringLiteral("This week: %1 coins from check-offs")
        .arg(QString::fromStdString(CoinEconomy::coins(chart_.weekCents)));
}

void HabitCard::follow(const OrvaneState& state) {
    // The accent is followed even while hidden, since showEvent() catches up only on the chart.
    if (const ThemeRGB accent = themes::accentTheme(state); !(accent == accent_)) {
        accent_ = accent;
        bars_->setAccent(style::qColor(accent));
    }
    if (isVisible())
        refresh();
}

void HabitCard::showEvent(QShowEvent* event) {
    Glass::showEvent(event);
    // Catches up with the state changes and ticks skipped while out of view.
    refresh();
}

void HabitCard::refresh() {
    const Calendar& calendar = calendars_.current();
    const Instant now = store_.now().get();
    const std::int64_t today = calendar.dayNumber(now);
    // The zone counts as well as the day: in another zone the same reminders can fall on other
    // days, even if today's number stays the same.
    std::string zone = calendar.zoneId();
    const int firstWeekday = static_cast<int>(QLocale().firstDayOfWeek());
    const SharedList<Occurrence>& history = store_.state()->history;
    // Lists that share their chunks compare in a few pointer comparisons.
    if (computed_ && today == today_ && firstWeekday == firstWeekday_ && zone == zone_ &&
        history == history_)
        return;
    computed_ = true;
    ++computations_;
    // This copy is what the next call compares the store's history with, so it must be the very
    // list the chart is computed from.
    history_ = history;
    today_ = today;
    zone_ = std::move(zone);
    firstWeekday_ = firstWeekday;
    chart_ = habits::chart(history_, calendar, now, firstWeekday_);
    bars_->setChart(chart_);
    // Both texts read chart_, so they are made only after it has been replaced.
    streak_->setText(streakText());
    week_->setText(weekText());
    setAccessibleName(streakText());
    setAccessibleDescription(weekText());
}

}  // namespace orvane
