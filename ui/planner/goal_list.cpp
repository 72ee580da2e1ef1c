// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/planner/goal_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "core/calendar.h"
#include "core/store.h"
#include "ui/planner/planner_dates.h"
#include "ui/planner/planner_rows.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// Shows the goals of one editor tab as cards, each with a button that removes its goal.
// GoalList::follow() filters the store's goals into shown_, matches them by id with the cards
// there are, and ends in showTimes(), which has each card display its goal. The clock calls
// showTimes() alone. shown_ and cards_ run in parallel, card i for goal i, and must be changed
// together. A click on the trash only removes the goal from the store; the card goes when the list
// follows the new state.
constexpr int cardSpacing = 14;
constexpr double trashPoints = 15;

}  // namespace

// The symbol is copied into a string, so the caller's text need not outlive the button. Tab focus
// only: a click leaves the focus where it was.
TrashButton::TrashButton(std::string_view symbol, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), color_(color) {
    setFont(style::font(style::TextStyle::body));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

QSize TrashButton::sizeHint() const {
    // An empty title is measured just for the face's height; the button is then 10 wider than
    // high, so a face 24 high gives 34 by 24.
    const QSize face = style::buttonSize(font(), QString());
    return {face.height() + 10, face.height()};
}

void TrashButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style::ButtonFace face;
    face.enabled = isEnabled();
    face.pressed = isDown();
    face.focused = hasFocus();
    // The face goes first, the symbol on top of it. A disabled button draws its symbol at 40%
    // opacity.
    style::paintButton(painter, QRectF(rect()), palette(), font(), face);
    style::drawSymbol(painter, QRectF(rect()), symbol_, trashPoints,
                      isEnabled() ? color_ : style::withAlpha(color_, 0.4));
}

// Only the id is taken from the goal here. The title and the next reminder stay empty until
// display() fills them, which GoalList does right after making a card.
GoalCard::GoalCard(OrvaneStore& store, const Goal& goal, QWidget* parent)
    : Glass(parent), id_(goal.id) {
    using style::TextStyle;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new TextLabel(QString(), style::font(TextStyle::headline), Tone::primary, this);
    title_->setWordWrap(true);
    next_ = new TextLabel(QString(), style::font(TextStyle::body), Tone::secondary, this);
    texts->addWidget(title_);
    texts->addWidget(next_);
    row->addLayout(texts, 1);
    daily_ = new TextLabel(QStringLiteral("Daily"), style::font(TextStyle::caption), Tone::primary,
                           this);
    row->addWidget(daily_, 0, Qt::AlignVCenter);
    // The toolkit's destructive red on a dark scheme.
    trash_ = new TrashButton("trash", QColor(255, 69, 58), this);
    trash_->setAccessibleName(QStringLiteral("Delete"));
    row->addWidget(trash_, 0, Qt::AlignVCenter);
    column()->addLayout(row);
    // Copied for the click handler, because the goal reference may be gone by then. The store is
    // held by reference and must outlive the card.
    const Uuid id = goal.id;
    connect(trash_, &QAbstractButton::clicked, this, [&store, id] { store.removeGoal(id); });
}

QLabel* GoalCard::title() const {
    return title_;
}
QLabel* GoalCard::next() const {
    return next_;
}

// Called at every tick of the clock, so each text is set only when it differs, which spares
// needless layout and accessibility updates. A daily goal "Run" with nothing left to come is
// spoken as "Run, All scheduled reminders due, daily".
void GoalCard::display(const Goal& goal, Instant now, const Calendar& calendar) {
    const QString title = QString::fromStdString(goal.title);
    if (title_->text() != title)
        title_->setText(title);
    const QString next = nextText(goal, now, calendar);
    if (next_->text() != next)
        next_->setText(next);
    daily_->setVisible(goal.daily);
    // Read as one item: what the card says, in its order.
    QString spoken = title + QStringLiteral(", ") + next;
    if (goal.daily)
        spoken += QStringLiteral(", daily");
    if (accessibleName() != spoken)
        setAccessibleName(spoken);
}

QString GoalCard::nextText(const Goal& goal, Instant now, const Calendar& calendar) {
    const auto next = planner::nextReminder(goal, now);
    if (!next)
        return QStringLiteral("All scheduled reminders due");
    return QStringLiteral("Next: ") + planner::dateAndTime(*next, calendar);
}

GoalList::GoalList(OrvaneStore& store, Calendars& calendars, QWidget* parent)
    : QWidget(parent), store_(store), calendars_(calendars), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(cardSpacing);
    column_->addWidget(new TextLabel(QStringLiteral("Your goals"),
                                     style::font(style::TextStyle::title2, QFont::Bold),
                                     Tone::primary, this));
    follow(store_.state()->goals);
    state_ = store_.state().subscribe([this](const OrvaneState& state) { follow(state.goals); });
    now_ = store_.now().subscribe([this](Instant) { showTimes(); });
}

void GoalList::setFixed(bool fixed) {
    if (fixed == fixed_)
        return;
    fixed_ = fixed;
    // The stored goals are unchanged, but the filter in follow() now picks the other kind.
    follow(store_.state()->goals);
}

void GoalList::follow(const std::vector<Goal>& goals) {
    std::vector<Goal> shown;
    // goalsOf() gives pointers to goals, so the goals are copied: shown_ has to stay valid after
    // the store moves on to another state.
    for (const Goal* goal : planner::goalsOf(goals, fixed_))
        shown.push_back(*goal);
    if (shown == shown_ && shown.size() == cards_.size())
        return;
    shown_ = std::move(shown);

    // Cards are kept by id, so a goal that stays keeps its card where it is.
    std::vector<GoalCard*> spare = cards_;
    // With cards A, B, C and goals A, C, D, the cards of A and C are reused and emptied in spare,
    // D gets a new one, and B, left in spare, is removed below.
    std::vector<GoalCard*> cards;
    for (const Goal& goal : shown_) {
        // Entries already taken are null and skipped, so no card can serve two goals, even if two
        // had the same id.
        const auto same = std::find_if(spare.begin(), spare.end(), [&](GoalCard* card) {
            return card && card->id() == goal.id;
        });
        if (same != spare.end()) {
            cards.push_back(*same);
            *same = nullptr;
        } else {
            cards.push_back(new GoalCard(store_, goal, this));
        }
    }
    for (GoalCard* gone : spare) {
        if (!gone)
            continue;
        column_->removeWidget(gone);
        // Hidden at once, since the deletion waits for the event loop.
        gone->hide();
        // Its own trash button may be what removed it: it goes once that click has returned.
        gone->deleteLater();
    }
    // Every card leaves the layout before any goes back, so the positions below count only the
    // heading and the cards already inserted. For a new card, not yet in the layout, this does
    // nothing.
    for (GoalCard* card : cards)
        column_->removeWidget(card);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Position 0 is the "Your goals" heading, so card i goes to i + 1.
        column_->insertWidget(static_cast<int>(i) + 1, cards[i]);
        cards[i]->setVisible(true);
    }
    // Has to be in place before showTimes(), which pairs cards_ with shown_ by index.
    cards_ = std::move(cards);
    showTimes();
}

void GoalList::showTimes() {
    // Fetched anew at each call rather than kept, so the texts use whichever calendar is current.
    const Calendar& calendar = calendars_.current();
    const Instant now = store_.now().get();
    for (std::size_t i = 0; i < cards_.size(); ++i)
        cards_[i]->display(shown_[i], now, calendar);
}

}  // namespace orvane
