// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/pet_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/coin_economy.h"
#include "core/store.h"
#include "features/themes.h"
#include "ui/style/colors.h"
#include "ui/style/popover.h"
#include "ui/style/push_button.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_field.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;

// Builds one pet's card and keeps its owned and unowned halves in step with the store's state. The
// constructor creates every widget once; refresh then only changes texts, visibility and enabled
// states, and whoever owns the card must call it when the state changes, since the card does not
// subscribe itself. Clicks go to the pets functions with the store, and the card's labels change
// on the next refresh. Renaming runs through a popover built on first use: openNaming fills it,
// saveName reads it back, and closeNaming hides it.
constexpr int popoverSpacing = 8;

// The view carries its own length and need not end in a null byte, so the size is passed along.
QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

}  // namespace

QString PetCard::buyTitle(std::int64_t price) {
    // The price as "%.2f" of coins would print it, but never with the locale's decimal comma.
    return QStringLiteral("Buy \u00b7 ") + QString::fromStdString(CoinEconomy::coins(price)) +
           QStringLiteral(" coins");
}

// Both the store and the pet are kept as references, so they must outlive the card.
PetCard::PetCard(OrvaneStore& store, const Pet& pet, QWidget* parent)
    : Glass(parent), store_(store), pet_(pet) {
    QVBoxLayout* lines = column();
    lines->setSpacing(spacing);
    lines->addStretch(1);
    emoji_ = new EmojiLabel(text(pet.emoji), emojiPoints, this);
    lines->addWidget(emoji_, 0, Qt::AlignHCenter);
    name_ = new TextLabel(QString(), style::font(TextStyle::headline), Tone::primary, this);
    name_->setAlignment(Qt::AlignHCenter);
    lines->addWidget(name_, 0, Qt::AlignHCenter);

    snacks_ = new TextLabel(QString(), style::font(TextStyle::caption), Tone::secondary, this);
    lines->addWidget(snacks_, 0, Qt::AlignHCenter);
    // Equip and Name share one container, so refresh can hide or show the pair with a single call.
    ownedRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(ownedRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    equip_ = new PushButton(QStringLiteral("Equip"), ButtonLook::standard, ownedRow_);
    // Equipping an owned pet goes through the same pets::buy call as the buy button below.
    connect(equip_, &QPushButton::clicked, this, [this] { pets::buy(store_, pet_); });
    row->addWidget(equip_, 0, Qt::AlignVCenter);
    rename_ = new PushButton(QStringLiteral("Name"), ButtonLook::standard, ownedRow_);
    connect(rename_, &QPushButton::clicked, this, &PetCard::openNaming);
    row->addWidget(rename_, 0, Qt::AlignVCenter);
    lines->addWidget(ownedRow_, 0, Qt::AlignHCenter);

    buy_ = new PushButton(buyTitle(pet.price), ButtonLook::standard, this);
    connect(buy_, &QPushButton::clicked, this, [this] { pets::buy(store_, pet_); });
    lines->addWidget(buy_, 0, Qt::AlignHCenter);
    lines->addStretch(1);

    refresh(store_.state().get());
}

PetCard::~PetCard() = default;

// Exactly one of the two halves is visible afterwards. The hidden half keeps its old texts and
// enabled state, which are set again when it next shows.
void PetCard::refresh(const OrvaneState& state) {
    name_->setText(QString::fromStdString(pets::name(state, pet_)));
    setAccessibleName(name_->text());
    const bool owned = pets::owned(state, pet_);
    snacks_->setVisible(owned);
    ownedRow_->setVisible(owned);
    buy_->setVisible(!owned);
    if (owned) {
        snacks_->setText(QStringLiteral("Snacks: ") + QString::number(pets::snacks(state, pet_)));
        const bool equipped = state.equipped == pet_.id;
        equip_->setText(equipped ? QStringLiteral("Equipped") : QStringLiteral("Equip"));
        equip_->setEnabled(!equipped);
        // "Equipped" is wider than "Equip", so the layout is told to ask for the button's size
        // again.
        equip_->updateGeometry();
    } else {
        // With a price of 3333 cents, 3332 in the wallet leaves the button disabled and 3333
        // enables it.
        buy_->setEnabled(state.cents >= pet_.price);
    }
}

// The pointer is null until the first openNaming, and becomes null again if the popover is
// destroyed.
bool PetCard::naming() const {
    return popover_ && popover_->isVisible();
}

void PetCard::buildPopover() {
    popover_ = new Popover(this);
    popover_->setArrowEdge(ArrowEdge::top);
    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(popoverSpacing, popoverSpacing, popoverSpacing, popoverSpacing);
    body->setSpacing(popoverSpacing);
    nameField_ = new TextField(QStringLiteral("Pet name"), content);
    body->addWidget(nameField_);
    saveName_ = new PushButton(QStringLiteral("Save"), ButtonLook::standard, content);
    // The button and the Return key lead to the same slot, so both save and close alike.
    connect(saveName_, &QPushButton::clicked, this, &PetCard::saveName);
    connect(nameField_, &QLineEdit::returnPressed, this, &PetCard::saveName);
    body->addWidget(saveName_, 0, Qt::AlignHCenter);
    popover_->setContent(content);
}

void PetCard::openNaming() {
    if (!popover_)
        buildPopover();
    // The popover is drawn in the window's own colours, a shade off the panel.
    const OrvaneState& state = store_.state().get();
    const ThemeRGB panel = themes::panelTheme(state);
    const bool light = themes::light(panel);
    // lighter() scales the colour's brightness by a percentage: 104 raises it by 4%, 140 by 40%,
    // so a dark panel with a brightness of 50 gets a face of 70.
    const QColor face =
        light ? style::qColor(panel).lighter(104) : style::qColor(panel).lighter(140);
    popover_->setLook(face, light, style::schemePalette(light, themes::accentTheme(state), face));
    // The popover is reused, so the current name is put back each time; otherwise text dropped
    // earlier would reappear. It is selected so that typing replaces it.
    nameField_->setText(QString::fromStdString(pets::name(state, pet_)));
    nameField_->selectAll();
    popover_->open();
    nameField_->setFocus();
}

void PetCard::saveName() {
    // This check also protects nameField_, which is null until buildPopover has run.
    if (!naming())
        return;
    const std::string typed = nameField_->text().toStdString();
    pets::rename(store_, pet_, typed);
    closeNaming();
}

void PetCard::closeNaming() {
    if (popover_)
        popover_->close();
}

}  // namespace orvane
