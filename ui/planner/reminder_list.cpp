// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/planner/reminder_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/calendar.h"
#include "core/store.h"
#include "ui/planner/planner_dates.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/scroll_indicator.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;

// Shows the reminders as a scrolling list in which only the rows in view have widgets. Data flows
// from the store's history through sync() into rebuild(), which picks the rows, measures their
// tops and places cards from a pool; refill() then writes the current texts into those cards.
// Scrolling and resizing enter at place(), a clock tick at refill(), and a state change at sync(),
// with refill() as the fallback when the history is the same. These steps share history_, rows_,
// tops_ and poolRows_, each computed from the one before, so the order matters. A card's button
// claims through the store.
constexpr int titleGap = 2;
constexpr double iconPoints = 18;
constexpr int scrollStep = 24;

QFont titleFont() {
    return style::font(TextStyle::headline);
}
QFont detailFont() {
    return style::font(TextStyle::body);
}

QColor green() {
    return style::namedColor(style::NamedColor::green);
}

// Every label a row can carry fits this column, so all titles wrap at one width and the labels
// line up down the list.
int labelColumnWidth() {
    const QFont font = detailFont();
    const int button = style::buttonSize(font, QStringLiteral("Check off +0.00")).width();
    const int text = QFontMetrics(font).horizontalAdvance(QStringLiteral("+0.00 coins")) + 2;
    return std::max(button, text);
}

// The height is taken from a sample caption, so measuring rows needs no card to exist yet.
int buttonHeight() {
    return style::buttonSize(detailFont(), QStringLiteral("Upcoming")).height();
}

}  // namespace

// Builds the card with empty texts; display() fills it and may do so again for a different
// reminder, so nothing here may depend on one occurrence.
ReminderRow::ReminderRow(OrvaneStore& store, QWidget* parent) : Glass(parent), store_(store) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);

    icon_ = new SymbolLabel("circle", iconPoints, this);
    icon_->setFrame(QSizeF(iconWidth, iconWidth));
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(titleGap);
    title_ = new TextLabel(QString(), titleFont(), Tone::primary, this);
    title_->setWordWrap(true);
    due_ = new TextLabel(QString(), detailFont(), Tone::secondary, this);
    texts->addWidget(title_);
    texts->addWidget(due_);
    row->addLayout(texts, 1);

    labelColumn_ = new QWidget(this);
    // measure() subtracts this same width when it works out how wide a title may be. If the column
    // could grow or shrink with its label, titles would wrap differently from the height reserved
    // for them.
    labelColumn_->setFixedWidth(labelColumnWidth());
    auto* labels = new QHBoxLayout(labelColumn_);
    labels->setContentsMargins(0, 0, 0, 0);
    labels->setSpacing(0);
    labels->addStretch(1);
    // A plain label: a TextLabel would take the primary colour back from its parent.
    claimed_ = new QLabel(labelColumn_);
    claimed_->setTextFormat(Qt::PlainText);
    claimed_->setFont(detailFont());
    QPalette greenText = claimed_->palette();
    greenText.setColor(QPalette::WindowText, green());
    claimed_->setPalette(greenText);
    labels->addWidget(claimed_, 0, Qt::AlignVCenter);
    button_ = new PushButton(QString(), ButtonLook::standard, labelColumn_);
    // The button can be reached with the Tab key, while a mouse click leaves the keyboard focus
    // where it was.
    button_->setFocusPolicy(Qt::TabFocus);
    labels->addWidget(button_, 0, Qt::AlignVCenter);
    row->addWidget(labelColumn_, 0, Qt::AlignVCenter);
    column()->addLayout(row);

    connect(button_, &QPushButton::clicked, this, [this] {
        // The claim refills this card with another row; keep the id beyond it.
        const std::string id = id_;
        store_.claim(id);
    });
}

QLabel* ReminderRow::title() const {
    return title_;
}
QLabel* ReminderRow::due() const {
    return due_;
}
QLabel* ReminderRow::claimedLabel() const {
    return claimed_;
}

// Points the card at an occurrence. The id is replaced together with the texts, so a click claims
// the reminder now shown and not the one the card held before.
void ReminderRow::display(const Occurrence& occurrence, const planner::RowLabel& label,
                          const QString& due) {
    id_ = occurrence.id;
    icon_->setSymbol(occurrence.claimed ? "checkmark.circle.fill" : "circle");
    icon_->setColor(occurrence.claimed ? green() : violet());
    const QString title = QString::fromStdString(occurrence.title);
    // Every clock tick comes through here for each card in view, mostly with the same texts, so
    // unchanged ones are left alone.
    if (title_->text() != title)
        title_->setText(title);
    if (due_->text() != due)
        due_->setText(due);
    const QString text = QString::fromStdString(label.text);
    claimed_->setVisible(label.claimed);
    button_->setVisible(!label.claimed);
    if (label.claimed) {
        claimed_->setText(text);
    } else {
        button_->setText(text);
        button_->setEnabled(label.enabled);
        // Captions differ in width, for example "Upcoming" and "Check off +5", so the layout is
        // told to ask for the size again.
        button_->updateGeometry();
    }
    // Read as one item; the button says the reward itself.
    QString spoken = title + QStringLiteral(", ") + due;
    if (label.claimed)
        spoken += QStringLiteral(", ") + text;
    if (accessibleName() != spoken)
        setAccessibleName(spoken);
}

ReminderList::ReminderList(OrvaneStore& store, Calendars& calendars, QWidget* parent)
    : QAbstractScrollArea(parent), store_(store), calendars_(calendars) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBar(new ScrollIndicator(Qt::Vertical, this));
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Children take their text colour from the background role: the window's, not a field's.
    viewport()->setBackgroundRole(QPalette::Window);
    verticalScrollBar()->setSingleStep(scrollStep);
    setAccessibleName(QStringLiteral("Reminders"));

    // Stands in for a card's title when heights are computed, so its font and word wrap must stay
    // the same as those of ReminderRow's title. It is never shown.
    measurer_ = new TextLabel(QString(), titleFont(), Tone::primary, this);
    measurer_->setWordWrap(true);
    measurer_->hide();

    // The header is a child of the viewport and is in no layout there: place() moves it by hand,
    // so it scrolls away with the rows.
    header_ = new QWidget(viewport());
    auto* header = new QHBoxLayout(header_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    heading_ = new TextLabel(QString(), style::font(TextStyle::title2, QFont::Bold), Tone::primary,
                             header_);
    header->addWidget(heading_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    coin_ = new EmojiLabel(QStringLiteral("\U0001FA99"), style::pointSize(TextStyle::headline),
                           header_);
    header->addWidget(coin_, 0, Qt::AlignVCenter);
    header->addSpacing(4);
    coins_ = new TextLabel(QString(), style::font(TextStyle::headline), Tone::primary, header_);
    header->addWidget(coins_, 0, Qt::AlignVCenter);

    empty_ = new TextLabel(QStringLiteral("No reminders yet. Add a goal to get started."),
                           detailFont(), Tone::secondary, viewport());
    empty_->setMargin(emptyPadding);
    empty_->hide();

    heading_->setText(heading());
    // The subscriptions come after the widgets, because their callbacks write into them.
    state_ = store_.state().subscribe([this](const OrvaneState& state) { follow(state); });
    // The passing of time changes labels, as when "Upcoming" becomes a check-off button, but not
    // which rows are listed, so a tick needs no rebuild.
    now_ = store_.now().subscribe([this](Instant) {
        if (isVisible())
            refill();
    });
}

// Switches between the two lists. The history itself may be unchanged, so clearing built_ is what
// makes the next sync() rebuild the rows.
void ReminderList::setHistoryForm(bool historyForm) {
    if (historyForm == historyForm_)
        return;
    // Each list keeps its own place.
    scrolled_[historyForm_ ? 1 : 0] = verticalScrollBar()->value();
    // The old position has to be stored before this flips, since the flag picks the slot: 1 for
    // the history, 0 for the check-offs.
    historyForm_ = historyForm;
    heading_->setText(heading());
    built_ = false;
    if (isVisible()) {
        sync();
        // Comes after sync(), which sets the scroll range for the new rows. Earlier, the bar would
        // clamp the value to the range of the list being left.
        verticalScrollBar()->setValue(scrolled_[historyForm_ ? 1 : 0]);
    }
}

QString ReminderList::heading() const {
    return historyForm_ ? QStringLiteral("Reminder history") : QStringLiteral("Today's check-offs");
}

QString ReminderList::coins() const {
    return coins_->text();
}

bool ReminderList::showsEmptyText() const {
    return !empty_->isHidden();
}

// Syncs first, because a hidden list does not follow the store and its rows may be out of date.
std::size_t ReminderList::rowCount() {
    sync();
    return rows_.size();
}

// Throws std::out_of_range for a row past the end. The entry belongs to history_, which a later
// sync may replace, so the reference should not be kept.
const Occurrence& ReminderList::occurrence(std::size_t row) {
    sync();
    return history_[rows_.at(row)];
}

planner::RowLabel ReminderList::label(std::size_t row) {
    return planner::rowLabel(occurrence(row), store_.now().get(), store_.state()->cents,
                             store_.walletFull());
}

// The first poolRows_.size() cards are the ones in use; cards after them are hidden leftovers from
// a fuller view.
std::vector<ReminderRow*> ReminderList::visibleCards() const {
    std::vector<ReminderRow*> cards;
    for (std::size_t i = 0; i < poolRows_.size(); ++i)
        cards.push_back(pool_[i]);
    return cards;
}

// A card that is not in use gives rows_.size(), which is one past the last valid row.
std::size_t ReminderList::rowOf(const ReminderRow* card) const {
    for (std::size_t i = 0; i < poolRows_.size(); ++i) {
        if (pool_[i] == card)
            return poolRows_[i];
    }
    return rows_.size();
}

// Brings the row's top to the top of the view, as far as the bar's range allows; near the end of
// the list the row stays lower. A row past the end is ignored.
void ReminderList::scrollToRow(std::size_t row) {
    sync();
    if (row < rows_.size())
        verticalScrollBar()->setValue(tops_[row]);
}

void ReminderList::follow(const OrvaneState& state) {
    // Out of view the list waits: showing it catches up.
    if (!isVisible())
        return;
    // A rebuild already ends in refill(), so the explicit call is for changes that leave the
    // history alone, such as a different wallet balance.
    if (!sync(state.history))
        refill();
}

bool ReminderList::sync() {
    return sync(store_.state()->history);
}

bool ReminderList::sync(const SharedList<Occurrence>& history) {
    // Lists that share their chunks compare in a few pointer comparisons.
    if (built_ && history == history_)
        return false;
    // Must be replaced before rebuild(), because rows_ holds positions in this list and titles are
    // read through them.
    history_ = history;
    rebuild();
    return true;
}

void ReminderList::rebuild() {
    // Set before the steps below, because place() ends in refill(), which leaves the cards alone
    // while this is false.
    built_ = true;
    ++rebuilds_;
    rows_ = planner::reminderRows(history_, historyForm_);
    measure();
    place();
}

// Looks the wrapped height up by title text, so reminders of the same goal title are measured
// once. The stored heights hold for measuredWidth_ only.
int ReminderList::titleHeight(const std::string& title) {
    const auto known = titleHeights_.find(title);
    if (known != titleHeights_.end())
        return known->second;
    measurer_->setText(QString::fromStdString(title));
    const int height = measurer_->heightForWidth(measuredWidth_);
    titleHeights_.emplace(title, height);
    return height;
}

void ReminderList::measure() {
    const int width = viewport()->width();
    measuredFor_ = width;
    // What remains for the title after the card's padding on both sides, the icon, two gaps and
    // the label column. It has to match the layout built in ReminderRow; the floor of 1 keeps a
    // very narrow view from giving a zero or negative width.
    const int titleWidth = std::max(1, width - 2 * Glass::padding - ReminderRow::iconWidth -
                                           2 * ReminderRow::gap - labelColumnWidth());
    // Heights survive a rebuild at the same width; at another width the titles may wrap
    // differently, so all of them are dropped.
    if (titleWidth != measuredWidth_) {
        measuredWidth_ = titleWidth;
        titleHeights_.clear();
    }
    const int detail = QFontMetrics(detailFont()).height();
    const int button = buttonHeight();
    const int first = header_->sizeHint().height() + spacing;
    // One entry more than there are rows, so each row's height can be read as a difference. With
    // spacing 10, a first top of 40 and cards 50 and 70 high, tops_ is {40, 100, 180}.
    tops_.resize(rows_.size() + 1);
    int top = first;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        tops_[i] = top;
        const int texts = titleHeight(history_[rows_[i]].title) + titleGap + detail;
        // The card is as tall as the higher of its texts and its button, plus padding above and
        // below. A change to the card's layout must be repeated here.
        top += 2 * Glass::padding + std::max(texts, button) + spacing;
    }
    tops_[rows_.size()] = top;
}

int ReminderList::contentHeight() const {
    const int header = header_->sizeHint().height();
    if (rows_.empty())
        return header + spacing + empty_->sizeHint().height();
    // The last entry includes the gap after the last card, which is not part of the content: 180
    // becomes 170 in the example of measure().
    return tops_.back() - spacing;
}

// Lays out the header, the empty text and the cards for the current scroll position. It works from
// the bar's value and not from a distance moved, so it can be called again at any time once the
// rows are built.
void ReminderList::place() {
    const int width = viewport()->width();
    // Row tops depend on the width through title wrapping, so they are renewed before anything
    // below uses them.
    if (width != measuredFor_)
        measure();
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(height);
    bar->setRange(0, std::max(0, contentHeight() - height));
    // Read after setRange(), which may have clamped the value because the list became shorter.
    const int scroll = bar->value();

    header_->setGeometry(0, -scroll, width, header_->sizeHint().height());
    empty_->setVisible(rows_.empty());
    if (rows_.empty())
        empty_->setGeometry(0, header_->sizeHint().height() + spacing - scroll, width,
                            empty_->sizeHint().height());

    // The rows whose cards reach into the view.
    const auto from = std::upper_bound(tops_.begin(), tops_.end() - 1, scroll) - tops_.begin();
    // The search finds the first top below the scroll position, so the row before it is where the
    // view begins. With tops {40, 100, 180} and scroll 105 it stops at index 2, and the first row
    // is 1. At scroll 0 it stops at index 0 and there is no row before it.
    std::size_t first = from > 0 ? static_cast<std::size_t>(from - 1) : 0;
    if (rows_.empty())
        first = 0;
    poolRows_.clear();
    for (std::size_t row = first; row < rows_.size() && tops_[row] < scroll + height; ++row) {
        // The view can begin in the gap under a card. At scroll 95, row 0 ends at 100 - 10 = 90,
        // so it is skipped and row 1 becomes the first card.
        if (tops_[row + 1] - spacing <= scroll)
            continue;
        poolRows_.push_back(row);
    }
    // The pool grows to the largest number of cards ever in view at once and does not shrink; the
    // viewport is the parent of the cards.
    while (pool_.size() < poolRows_.size())
        pool_.push_back(new ReminderRow(store_, viewport()));
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        if (i >= poolRows_.size()) {
            pool_[i]->hide();
            continue;
        }
        const std::size_t row = poolRows_[i];
        pool_[i]->setGeometry(0, tops_[row] - scroll, width, tops_[row + 1] - tops_[row] - spacing);
        pool_[i]->show();
    }
    // The cards may now stand for other rows than before, so their contents are written again even
    // if no data changed.
    refill();
}

// Updates the wallet in the header and then the cards in view, without changing which rows they
// show.
void ReminderList::refill() {
    coins_->setText(QString::fromStdString(store_.coins()));
    if (!built_)
        return;
    const Calendar& calendar = calendars_.current();
    // The clock and wallet are read once, so all cards are labelled for the same moment and
    // balance.
    const Instant now = store_.now().get();
    const std::int64_t cents = store_.state()->cents;
    const bool full = store_.walletFull();
    for (std::size_t i = 0; i < poolRows_.size(); ++i) {
        // Goes from the card to its row, and from the row to its position in the history.
        const Occurrence& shown = history_[rows_[poolRows_[i]]];
        pool_[i]->display(shown, planner::rowLabel(shown, now, cents, full),
                          planner::dateAndTime(shown.due, calendar));
    }
}

// Before the first build there are no rows to place; showEvent() takes care of that build.
void ReminderList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Also called for the viewport's own resizes, when the scroll indicator comes or goes.
    if (built_)
        place();
}

// Catches up on what was missed while hidden: a changed history rebuilds the list, otherwise the
// labels and the wallet are brought up to date.
void ReminderList::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (!sync())
        refill();
}

// The distances are not needed, since place() computes positions from the bar's new value.
void ReminderList::scrollContentsBy(int, int) {
    if (built_)
        place();
}

}  // namespace orvane
