// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/alert/reminder_alert_screen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/store.h"
#include "platform/clock.h"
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
constexpr const char* headingObject = "alertHeading";

// The heading is read as one.
QAccessibleInterface* headingAccessible(const QString& /*key*/, QObject* object) {
    if (object->objectName() == QLatin1String(headingObject))
        if (auto* label = qobject_cast<QLabel*>(object))
            return new QAccessibleWidget(label, QAccessible::Heading);
    return nullptr;
}

}  // namespace

ReminderAlertScreen::ReminderAlertScreen(OrvaneStore& store, const platform::Clock& clock,
                                         QWidget* parent)
    : QWidget(parent), store_(store), clock_(clock), armedAt_(clock.uptime()) {
    setPalette(style::schemePalette(false, violetRGB));
    // It holds the focus itself while no button does, so the window's activation gives none away.
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);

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

    static const bool installed = (QAccessible::installFactory(headingAccessible), true);
    (void)installed;
    // Named before its text, which already asks for its accessibility interface.
    auto* title = new QLabel(background_);
    title->setObjectName(QLatin1String(headingObject));
    title->setText(QString::fromLatin1(heading));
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
    dismissAll_->setFocusPolicy(Qt::TabFocus);
    dismissAll_->setAutoDefault(false);
    dismissAll_->setDefault(false);
    dismissAll_->hide();
    guard(*dismissAll_);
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

bool ReminderAlertScreen::keysLocked() const {
    return clock_.uptime() - armedAt_ < keyLockSeconds;
}

void ReminderAlertScreen::arm() {
    armedAt_ = clock_.uptime();
    QWidget* focused = window()->focusWidget();
    if (focused != this && (focused == nullptr || isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
}

void ReminderAlertScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    arm();
}

void ReminderAlertScreen::guard(QWidget& button) {
    button.installEventFilter(this);
}

bool ReminderAlertScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            if (keysLocked()) {
                // Accepting the override keeps application shortcuts from taking the key; the
                // press that follows is then dropped here too.
                event->accept();
                return event->type() != QEvent::ShortcutOverride;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ReminderAlertScreen::focusNextPrevChild(bool next) {
    // Reading order: each card's buttons, then "Dismiss all", whatever order they were made in.
    std::vector<QWidget*> chain;
    for (ReminderCard* card : cards_) {
        if (card->checkOffButton())
            chain.push_back(card->checkOffButton());
        chain.push_back(card->dismissButton());
    }
    if (dismissAll_->isVisibleTo(this))
        chain.push_back(dismissAll_);
    if (chain.empty())
        return false;
    const auto at = std::find(chain.begin(), chain.end(), focusWidget());
    std::size_t index = 0;
    if (at == chain.end())
        index = next ? 0 : chain.size() - 1;
    else if (next)
        index = (static_cast<std::size_t>(at - chain.begin()) + 1) % chain.size();
    else
        index = (static_cast<std::size_t>(at - chain.begin()) + chain.size() - 1) % chain.size();
    chain[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

std::vector<ReminderCard*> ReminderAlertScreen::cards() const {
    return cards_;
}

void ReminderAlertScreen::follow(const std::vector<Occurrence>& popups) {
    // Cards are kept by id, so a card that stays keeps its place on screen and its widgets.
    std::vector<ReminderCard*> spare = cards_;
    std::vector<ReminderCard*> shown;
    shown.reserve(popups.size());
    bool arrived = false;
    for (const Occurrence& popup : popups) {
        const auto same = std::find_if(spare.begin(), spare.end(), [&](ReminderCard* card) {
            return card && card->id() == popup.id;
        });
        if (same != spare.end()) {
            (*same)->refresh(popup);
            shown.push_back(*same);
            *same = nullptr;
        } else {
            auto* card = new ReminderCard(store_, popup, scroll_->widget());
            if (card->checkOffButton())
                guard(*card->checkOffButton());
            guard(*card->dismissButton());
            shown.push_back(card);
            arrived = true;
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
    // A new popup brings the window forward again, into whatever the user is typing.
    if (arrived)
        arm();
}

}  // namespace orvane
