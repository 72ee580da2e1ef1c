// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/alert/reminder_card.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>

#include "core/calendar.h"
#include "core/instant.h"
#include "core/store.h"
#include "ui/alert/reminder_alert_screen.h"
#include "ui/alert/wrapped_text.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/text_label.h"
#include "ui/style/time_text.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// Reached by Tab only, never a default: see ReminderAlertScreen.
PushButton* alertButton(const QString& text, ButtonLook look, QWidget* parent) {
    auto* button = new PushButton(text, look, parent);
    button->setFocusPolicy(Qt::TabFocus);
    // Qt lets a push button in a dialog become the one that Enter presses. Both flags are cleared,
    // so Enter has no button of this card to fall back on.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

// Stacks the title above a row in which the stretch pushes the buttons to the far end from the
// time. id_ is copied here and stays the same for the card's life, while refresh() may replace the
// title and the due time.
ReminderCard::ReminderCard(OrvaneStore& store, const Occurrence& popup, QWidget* parent)
    : Glass(parent), store_(store), id_(popup.id), due_(popup.due) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column()->setSpacing(spacing);

    title_ = new WrappedText(QString::fromStdString(popup.title),
                             style::systemFont(titlePoints, QFont::Bold), Qt::white, this);
    column()->addWidget(title_);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    time_ = new TextLabel(timeText(popup.due, store_.calendar()),
                          style::font(style::TextStyle::subheadline), Tone::secondary, this);
    row->addWidget(time_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The id's prefix alone marks a preview. checkOff_ then keeps its null initial value, so
    // callers of checkOffButton() must test it.
    if (!popup.id.starts_with(ReminderAlertScreen::previewPrefix)) {
        checkOff_ = alertButton(QStringLiteral("Check off"), ButtonLook::prominent, this);
        static_cast<PushButton*>(checkOff_)->setTint(style::namedColor(style::NamedColor::purple),
                                                     Qt::white);
        connect(checkOff_, &QPushButton::clicked, this, [this] {
            // The dismissal removes this card; keep the id beyond it.
            const std::string id = id_;
            store_.claim(id);
            store_.dismissReminderPopup(id);
        });
        row->addWidget(checkOff_, 0, Qt::AlignVCenter);
    }
    dismiss_ = alertButton(QStringLiteral("Dismiss"), ButtonLook::standard, this);
    // name() reads both title_ and time_, so it can run only once the two exist.
    name();
    connect(dismiss_, &QPushButton::clicked, this, [this] {
        const std::string id = id_;
        store_.dismissReminderPopup(id);
    });
    row->addWidget(dismiss_, 0, Qt::AlignVCenter);
    column()->addLayout(row);
}

// The id is not compared, so the caller must pass the occurrence this card was made for. The title
// goes first because showTime() ends in name(), which reads it.
void ReminderCard::refresh(const Occurrence& popup) {
    title_->setText(QString::fromStdString(popup.title));
    due_ = popup.due;
    showTime();
}

// Works from the stored due_, so it can be called alone when only the calendar's zone has changed.
// name() runs even when the time text is the same, since refresh() may have changed just the
// title.
void ReminderCard::showTime() {
    const QString text = timeText(due_, store_.calendar());
    if (time_->text() != text)
        time_->setText(text);
    name();
}

void ReminderCard::name() {
    setAccessibleName(title_->text() + QStringLiteral(", ") + time_->text());
}

QString ReminderCard::time() const {
    return time_->text();
}

// A due time that has no valid wall clock gives an empty string. One that falls at 14:05 reads
// "14:05" or "2:05 PM", as the system locale has it.
QString ReminderCard::timeText(Instant due, const Calendar& calendar) {
    const QDateTime local = style::wallClock(due, calendar);
    return local.isValid() ? style::shortTime(QLocale::system(), local.time()) : QString();
}

}  // namespace orvane
