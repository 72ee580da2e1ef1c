// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/planner/planner_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTime>
#include <QVBoxLayout>

#include "core/calendar.h"
#include "core/scheduler.h"
#include "core/store.h"
#include "features/exact_times.h"
#include "features/text.h"
#include "ui/planner/planner_controls.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/text_field.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// Builds the form for a new goal and hands the result to the store. The window is held as two
// instants, start_ and end_; the pickers show them as wall-clock times in the user's zone, and a
// pick writes a new instant back. One flag switches between typed exact times and a window with a
// count, and refresh() brings the heading, rows and button into line. A click runs add(), which
// checks exact times, builds the goal from the fields and clears the title if the store holds no
// error.
constexpr int spacing = 12;
constexpr int groupSpacing = 22;
constexpr int labelGap = 7;

// A minute count of 805 becomes 805 / 60 = 13 hours and 805 % 60 = 25 minutes. A negative count
// shows as 00:00.
QTime wallTime(Instant instant, const Calendar& calendar) {
    const int minute = calendar.minuteOfDay(instant);
    return minute < 0 ? QTime(0, 0) : QTime(minute / 60, minute % 60);
}

}  // namespace

PlannerEditor::PlannerEditor(OrvaneStore& store, Calendars& calendars, Instant start, Instant end,
                             QWidget* parent)
    : Glass(parent), store_(store), calendars_(calendars), start_(start), end_(end) {
    using style::TextStyle;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QVBoxLayout* column = this->column();
    column->setSpacing(spacing);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    heading_ =
        new TextLabel(QString(), style::font(TextStyle::title2, QFont::Bold), Tone::primary, this);
    column->addWidget(heading_);

    title_ = new TextField(QStringLiteral("What is your goal?"), this);
    column->addWidget(title_);

    exactRow_ = new QWidget(this);
    auto* exactColumn = new QVBoxLayout(exactRow_);
    exactColumn->setContentsMargins(0, 0, 0, 0);
    exactColumn->setSpacing(5);
    exact_ = new TextField(QStringLiteral("13:00, 19:00"), exactRow_);
    exact_->setText(QStringLiteral("13:00, 19:00"));
    exactColumn->addWidget(exact_);
    exactColumn->addWidget(new TextLabel(QStringLiteral("24-hour times, separated by commas"),
                                         style::font(TextStyle::caption), Tone::secondary,
                                         exactRow_));
    column->addWidget(exactRow_);

    timeRow_ = new QWidget(this);
    auto* times = new QHBoxLayout(timeRow_);
    times->setContentsMargins(0, 0, 0, 0);
    times->setSpacing(labelGap);
    startPicker_ = new TimePicker(timeRow_);
    startPicker_->field()->setAccessibleName(QStringLiteral("Start"));
    endPicker_ = new TimePicker(timeRow_);
    endPicker_->field()->setAccessibleName(QStringLiteral("End"));
    showWindow();
    const QFont labelFont = style::font(TextStyle::body);
    times->addWidget(new TextLabel(QStringLiteral("Start"), labelFont, Tone::primary, timeRow_));
    times->addWidget(startPicker_);
    // The row's own spacing of 7 plus these 15 makes the 22 between groups.
    times->addSpacing(groupSpacing - labelGap);
    times->addWidget(new TextLabel(QStringLiteral("End"), labelFont, Tone::primary, timeRow_));
    times->addWidget(endPicker_);
    times->addSpacing(groupSpacing - labelGap);
    count_ = new CountStepper(1, largestCount, QStringLiteral(" reminders"), timeRow_);
    times->addWidget(count_);
    times->addStretch(1);
    column->addWidget(timeRow_);

    daily_ = new ToggleSwitch(QStringLiteral("Repeat daily"), this);
    column->addWidget(daily_);

    add_ = new PushButton(QStringLiteral("Add goal to the pile"), ButtonLook::prominent, this);
    add_->setTint(style::namedColor(style::NamedColor::purple), Qt::white);
    add_->setFocusPolicy(Qt::TabFocus);
    column->addWidget(add_);

    // Connected after the fields have their first values, so filling the form runs none of these
    // handlers; the refresh() below sets the first state.
    connect(title_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(add_, &QPushButton::clicked, this, [this] { add(); });
    connect(startPicker_, &TimePicker::timeChanged, this,
            [this](const QTime& time) { start_ = picked(start_, time); });
    connect(endPicker_, &TimePicker::timeChanged, this,
            [this](const QTime& time) { end_ = picked(end_, time); });
    refresh();
    // The pickers show the window on the wall clock of the user's zone, which may change while
    // the program runs; the store's tick is when it would be noticed.
    now_ = store_.now().subscribe([this](Instant) {
        // Ticks in an unchanged zone leave the pickers alone, so they do not disturb a time being
        // typed.
        if (calendars_.current().zoneId() != shownZone_)
            showWindow();
    });
}

void PlannerEditor::showWindow() {
    const Calendar& calendar = calendars_.current();
    shownZone_ = calendar.zoneId();
    // Showing the same instants in another zone is not a pick: start_ and end_ stay.
    const QSignalBlocker quietStart(startPicker_);
    // The field inside a picker still emits, but the picker's relayed timeChanged is held back, so
    // picked() does not run. Both blockers end with this function.
    const QSignalBlocker quietEnd(endPicker_);
    startPicker_->setTime(wallTime(start_, calendar));
    endPicker_->setTime(wallTime(end_, calendar));
}

QLabel* PlannerEditor::heading() const {
    return heading_;
}
QLineEdit* PlannerEditor::titleField() const {
    return title_;
}
QLineEdit* PlannerEditor::exactField() const {
    return exact_;
}
QPushButton* PlannerEditor::addButton() const {
    return add_;
}

void PlannerEditor::setFixed(bool fixed) {
    if (fixed == fixed_)
        return;
    fixed_ = fixed;
    refresh();
}

void PlannerEditor::refresh() {
    heading_->setText(fixed_ ? QStringLiteral("Set exact reminder times")
                             : QStringLiteral("Let the dice choose when"));
    // One row is shown at a time. The hidden one keeps its values, so switching the kind back and
    // forth loses nothing typed.
    exactRow_->setVisible(fixed_);
    timeRow_->setVisible(!fixed_);
    add_->setEnabled(!text::isBlank(title_->text().toStdString()));
}

// When the calendar gives no instant for the time, the former one is kept.
Instant PlannerEditor::picked(Instant day, const QTime& time) const {
    // The picked wall time on the window's own day; a time the clock skips that day moves on to
    // the next one that exists, as everywhere else.
    return calendars_.current().at(day, time.hour(), time.minute()).value_or(day);
}

// The window, count and times are filled in for either kind, and goal.fixed records which was
// chosen. The fields are only read, not changed.
Goal PlannerEditor::goal() const {
    const Calendar& calendar = calendars_.current();
    const std::string typed = title_->text().toStdString();
    Goal goal;
    // The cut to titleLimit applies to the goal; the field keeps what was typed.
    goal.title = std::string(text::firstCharacters(typed, titleLimit));
    goal.daily = daily_->isChecked();
    goal.fixed = fixed_;
    goal.start = Scheduler::minuteOfDay(start_, calendar);
    goal.end = Scheduler::minuteOfDay(end_, calendar);
    goal.count = count_->value();
    goal.times = exact_times::parse(exact_->text().toStdString()).times;
    return goal;
}

void PlannerEditor::add() {
    // A disabled button sends no clicks, so this covers calls that come another way: with a blank
    // title nothing is added.
    if (!add_->isEnabled())
        return;
    // The format matters only for exact times. An incomplete list sets the store's error and
    // returns before the store gets a goal, with the fields left as they are for correction.
    if (fixed_ && !exact_times::parse(exact_->text().toStdString()).complete()) {
        store_.error().set(exact_times::formatError);
        return;
    }
    store_.addGoal(goal());
    // On an error the title stays for another try. Clearing it fires textChanged, and refresh()
    // then disables the button, so a second click adds no duplicate. The times, count and switch
    // stay for the next goal.
    if (store_.error()->empty())
        title_->clear();
}

}  // namespace orvane
