// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/alert/reminder_alert_screen.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/store.h"
#include "ui/alert/reminder_card.h"
#include "ui/style/backgrounds.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/scroll_indicator.h"
#include "ui/style/symbol_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

constexpr int padding = 24;
constexpr int spacing = 16;
constexpr int cardSpacing = 12;
constexpr double bellPoints = 42;
constexpr double headingPoints = 34;

}  // namespace

ReminderAlertScreen::ReminderAlertScreen(OrvaneStore& store, QWidget* parent)
    : QWidget(parent), store_(store) {
    setPalette(style::schemePalette(false, violetRGB));
    setFocusPolicy(Qt::NoFocus);

    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    background_ = new OrvaneBackground(this);
    fill->addWidget(background_);

    auto* column = new QVBoxLayout(background_);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    auto* bell = new SymbolLabel("bell.badge.fill", bellPoints, background_);
    bell->setColor(violet());
    bell->setAccessibleName(QString());
    column->addWidget(bell, 0, Qt::AlignHCenter);

    auto* title = new QLabel(QString::fromLatin1(heading), background_);
    title->setTextFormat(Qt::PlainText);
    title->setFont(style::rounded(style::systemFont(headingPoints, QFont::ExtraBold)));
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    title->setAccessibleName(QString::fromLatin1(heading));
    QPalette white = title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(white);
    column->addWidget(title);

    scroll_ = new QScrollArea(background_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setVerticalScrollBar(new ScrollIndicator(Qt::Vertical));
    scroll_->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    cardColumn_ = new QVBoxLayout(content);
    cardColumn_->setContentsMargins(0, 0, 0, 0);
    cardColumn_->setSpacing(cardSpacing);
    cardColumn_->addStretch(1);
    scroll_->setWidget(content);
    // The area fills its content with the window colour; the cards sit on the background.
    content->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    dismissAll_ = new PushButton(QStringLiteral("Dismiss all"), ButtonLook::standard, background_);
    dismissAll_->setFocusPolicy(Qt::NoFocus);
    dismissAll_->setAutoDefault(false);
    dismissAll_->setDefault(false);
    dismissAll_->hide();
    connect(dismissAll_, &QPushButton::clicked, this, [this] { store_.dismissReminderPopups(); });
    column->addWidget(dismissAll_, 0, Qt::AlignHCenter);

    follow(store_.reminderPopups().get());
    popups_ = store_.reminderPopups().subscribe(
        [this](const std::vector<Occurrence>& popups) { follow(popups); });
    // A change of zone moves the due times on the wall clock, as it moves the bar's clock.
    now_ = store_.now().subscribe([this](Instant) {
        for (ReminderCard* card : cards_)
            card->showTime();
    });
}

ReminderAlertScreen::~ReminderAlertScreen() = default;

std::vector<ReminderCard*> ReminderAlertScreen::cards() const {
    return cards_;
}

void ReminderAlertScreen::follow(const std::vector<Occurrence>& popups) {
    // Cards are kept by id, so a card that stays keeps its place on screen and its widgets.
    std::vector<ReminderCard*> spare = cards_;
    std::vector<ReminderCard*> shown;
    shown.reserve(popups.size());
    for (const Occurrence& popup : popups) {
        const auto same = std::find_if(spare.begin(), spare.end(), [&](ReminderCard* card) {
            return card && card->id() == popup.id;
        });
        if (same != spare.end()) {
            (*same)->refresh(popup);
            shown.push_back(*same);
            *same = nullptr;
        } else {
            shown.push_back(new ReminderCard(store_, popup, scroll_->widget()));
        }
    }
    for (ReminderCard* gone : spare) {
        if (!gone)
            continue;
        cardColumn_->removeWidget(gone);
        gone->hide();
        // The card's own button may be what removed it; it goes once that click has returned.
        gone->deleteLater();
    }
    for (ReminderCard* card : shown)
        cardColumn_->removeWidget(card);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        cardColumn_->insertWidget(static_cast<int>(i), shown[i]);
        shown[i]->setVisible(true);
    }
    cards_ = std::move(shown);
    dismissAll_->setVisible(cards_.size() >= 2);
}

}  // namespace orvane
