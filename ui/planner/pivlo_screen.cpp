// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/planner/pivlo_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringList>
#include <QVBoxLayout>

#include "core/calendar.h"
#include "core/store.h"
#include "features/pets.h"
#include "ui/planner/goal_list.h"
#include "ui/planner/habit_card.h"
#include "ui/planner/planner_editor.h"
#include "ui/planner/planner_rows.h"
#include "ui/planner/reminder_list.h"
#include "ui/style/backgrounds.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/restore_button.h"
#include "ui/style/scroll_indicator.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_label.h"
#include "ui/style/theme_tabs.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// Lays out the planner window: a header with the pet, the tabs, the error line with its restore
// button, and a stack of two pages that the tabs share. setTab() is the centre of control: from
// the tab's name it picks the editor page or the reminders page and tells the widgets on it which
// form to take. Those widgets are given the store and the calendars themselves, so the screen
// follows only the error text and the pet. The constructor builds every child before its closing
// setTab(), which uses nearly all of them.
constexpr int padding = 24;
constexpr int spacing = 14;
constexpr double titlePoints = 40;
constexpr double dicePoints = 54;
constexpr double petPoints = 42;
constexpr Instant defaultStart = 46'800;  // seconds after the start of the day: 13:00
constexpr Instant defaultEnd = 79'200;    // 22:00
// The segmented control's selected segment: a lifted grey, as the desktop draws it on dark.
constexpr ThemeRGB segmentFill{0.36, 0.34, 0.43};

QString qText(std::string_view text) {
    // The size is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The names shown are also the tabs' identity: setTab() gets one of them back and compares it with
// the planner's constants.
QStringList tabNames() {
    QStringList names;
    for (const std::string_view name : planner::tabs)
        names << qText(name);
    return names;
}

}  // namespace

// tab_ is set before the body runs, since both the tab control and the closing setTab() start from
// it.
PivloScreen::PivloScreen(OrvaneStore& store, Calendars& calendars, QWidget* parent)
    : QWidget(parent), store_(store), tab_(qText(planner::rollTheDice)) {
    using style::TextStyle;
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    background_ = new OrvaneBackground(this);
    fill->addWidget(background_);

    auto* column = new QVBoxLayout(background_);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new TextLabel(QStringLiteral("Pivlo"),
                                style::rounded(style::systemFont(titlePoints, QFont::Black)),
                                Tone::primary, background_);
    titles->addWidget(title);
    titles->addWidget(new TextLabel(QStringLiteral("A little randomness. A little routine."),
                                    style::font(TextStyle::body), Tone::secondary, background_));
    header->addLayout(titles);
    header->addStretch(1);
    preview_ =
        new PushButton(QStringLiteral("Preview reminder"), ButtonLook::standard, background_);
    // Buttons take the focus from the keyboard, not from a click, as on the desktop they mimic.
    preview_->setFocusPolicy(Qt::TabFocus);
    connect(preview_, &QPushButton::clicked, this, [this] { store_.showReminderPreview(); });
    header->addWidget(preview_, 0, Qt::AlignVCenter);
    header->addWidget(new EmojiLabel(QStringLiteral("\U0001F3B2"), dicePoints, background_), 0,
                      Qt::AlignVCenter);
    // The pet as it is now; the state subscription below changes it later.
    pet_ = new EmojiLabel(qText(pets::pet(store_.state().get()).emoji), petPoints, background_);
    header->addWidget(pet_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    tabs_ = new ThemeTabs(tabNames(), tab_, segmentFill, background_);
    // setTab() uses pages_, editor_ and other members that are not set yet at this point, so the
    // selection must not change before the constructor's end.
    connect(tabs_, &ThemeTabs::selectedChanged, this, &PivloScreen::setTab);
    column->addWidget(tabs_);

    error_ = new QLabel(background_);
    // By default a QLabel guesses whether its text is rich text, so an error containing markup
    // would be formatted instead of shown as it is.
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setFont(style::font(TextStyle::body));
    // A copy of the label's palette with only WindowText changed, the role a QLabel draws its text
    // in.
    QPalette orange = error_->palette();
    orange.setColor(QPalette::WindowText, style::namedColor(style::NamedColor::orange));
    error_->setPalette(orange);
    column->addWidget(error_);
    restore_ = new RestoreButton(store_, background_);
    column->addWidget(restore_, 0, Qt::AlignLeft);

    pages_ = new QStackedWidget(background_);
    pages_->setAutoFillBackground(false);

    editorPage_ = new QScrollArea(pages_);
    editorPage_->setWidgetResizable(true);
    // Its controls are the Tab stops; the area follows the focus into view by itself.
    editorPage_->setFocusPolicy(Qt::NoFocus);
    editorPage_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editorPage_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area takes ownership of the new bar and drops its old one, so the step below has to be
    // set after this.
    editorPage_->setVerticalScrollBar(new ScrollIndicator(Qt::Vertical, editorPage_));
    editorPage_->verticalScrollBar()->setSingleStep(24);
    // Made without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto* editorColumnHolder = new QWidget;
    auto* editorColumn = new QVBoxLayout(editorColumnHolder);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(spacing);
    const Calendar& calendar = calendars.current();
    const Instant now = store_.now().get();
    // If the calendar gives no start of the day, the current time stands in for it. Normally the
    // defaults become the day's start plus 46,800 and 79,200 seconds, 13 and 22 hours.
    const Instant day = calendar.startOfDay(now).value_or(now);
    editor_ = new PlannerEditor(store_, calendars, day + defaultStart, day + defaultEnd,
                                editorColumnHolder);
    editorColumn->addWidget(editor_);
    goals_ = new GoalList(store_, calendars, editorColumnHolder);
    editorColumn->addWidget(goals_);
    // Takes up the spare height, so that the editor and the goals stay together at the top when
    // the page is taller than they are.
    editorColumn->addStretch(1);
    editorPage_->setWidget(editorColumnHolder);
    // Comes after setWidget(), which turns on the content's autoFillBackground.
    style::seeThrough(*editorPage_);
    pages_->addWidget(editorPage_);

    // The History tab leads with the recent days at a glance; the list below is the same list
    // as under "Check-offs +5".
    remindersPage_ = new QWidget(pages_);
    auto* remindersColumn = new QVBoxLayout(remindersPage_);
    remindersColumn->setContentsMargins(0, 0, 0, 0);
    remindersColumn->setSpacing(spacing);
    habitCard_ = new HabitCard(store_, calendars, remindersPage_);
    remindersColumn->addWidget(habitCard_);
    reminders_ = new ReminderList(store_, calendars, remindersPage_);
    // The stretch gives the list all the height the card leaves, and the whole page when the card
    // is hidden.
    remindersColumn->addWidget(reminders_, 1);
    pages_->addWidget(remindersPage_);
    column->addWidget(pages_, 1);

    // An error already in the store is shown now; the subscription brings later ones.
    showError(store_.error().get());
    errorSubscription_ =
        store_.error().subscribe([this](const std::string& error) { showError(error); });
    petSubscription_ = store_.state().subscribe([this](const OrvaneState& state) {
        const QString emoji = qText(pets::pet(state).emoji);
        // The subscription reports any change of state, and few of them concern the pet, so an
        // equal emoji is left alone.
        if (pet_->text() != emoji)
            pet_->setText(emoji);
    });
    // Nothing has chosen a page or form yet; this brings all the children in line with the first
    // tab.
    setTab(tab_);
    // The window opens ready for typing a goal.
    editor_->titleField()->setFocus();
}

PivloScreen::~PivloScreen() = default;

void PivloScreen::setTab(const QString& tab) {
    tab_ = tab;
    // Keeps the control in step when setTab() is called from code rather than by a click.
    tabs_->setSelected(tab);
    // Two tabs share the editor page and differ only in this flag, which the editor and the goal
    // list must both get, or the list would show the other tab's goals.
    const bool fixed = tab == qText(planner::clockGoblin);
    const bool editing = fixed || tab == qText(planner::rollTheDice);
    if (editing) {
        editor_->setFixed(fixed);
        goals_->setFixed(fixed);
        pages_->setCurrentWidget(editorPage_);
    } else {
        // Any name other than the two editing tabs ends here. History gives fixed and editing
        // false and history true: the card is shown and the list takes its history form. On
        // another tab the card is hidden, and then it also computes nothing until shown again.
        const bool history = tab == qText(planner::history);
        habitCard_->setVisible(history);
        reminders_->setHistoryForm(history);
        pages_->setCurrentWidget(remindersPage_);
    }
}

void PivloScreen::showError(const std::string& error) {
    error_->setText(QString::fromStdString(store_.shownError(error)));
    // An empty string means no error, and the hidden label gives up its row in the layout. The raw
    // error decides this, not the text made from it.
    error_->setVisible(!error.empty());
    // Runs when an error is cleared as well as when one appears, so the button is brought up to
    // date both ways.
    restore_->refresh();
}

}  // namespace orvane
