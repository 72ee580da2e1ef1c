// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/pets_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/store.h"
#include "features/pets.h"
#include "features/themes.h"
#include "ui/settings/adaptive_grid.h"
#include "ui/settings/pet_card.h"
#include "ui/settings/settings_look.h"
#include "ui/style/colors.h"
#include "ui/style/glass.h"
#include "ui/style/push_button.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;

// Shows the companion panel, the earning rule and the grid of pet cards, and redraws them from two
// store values. The constructor builds the widgets, fills them from the current state and message,
// and then subscribes to both. A state change goes through refresh, which updates the companion
// and passes the same state to each card; a new pet message changes only the line under the
// companion's name. Clicks on Feed go to the store through pets::feed.
QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

}  // namespace

PetsView::PetsView(OrvaneStore& store, QWidget* parent) : QWidget(parent), store_(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* companion = new Glass(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    emoji_ = new EmojiLabel(QString(), companionPoints, companion);
    row->addWidget(emoji_, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    name_ = new TextLabel(QString(), style::font(TextStyle::title, QFont::Bold), Tone::primary,
                          companion);
    lines->addWidget(name_);
    message_ = new TextLabel(QString::fromLatin1(companionLine), style::font(TextStyle::body),
                             Tone::secondary, companion);
    lines->addWidget(message_);
    row->addLayout(lines);
    row->addStretch(1);
    feed_ = new PushButton(QStringLiteral("Feed"), ButtonLook::prominent, companion);
    connect(feed_, &QPushButton::clicked, this, [this] { pets::feed(store_); });
    row->addWidget(feed_, 0, Qt::AlignVCenter);
    companion->column()->addLayout(row);
    column->addWidget(companion);

    rule_ = settings::note(QString::fromLatin1(earningRule), this);
    column->addWidget(rule_);

    auto* shop = new QWidget(this);
    grid_ = new AdaptiveGrid(minimumColumn, spacing, shop);
    // The loop must bind by reference: PetCard keeps a reference to its pet, and one to a loop
    // copy would dangle.
    for (const Pet& pet : Pet::all) {
        auto* card = new PetCard(store_, pet, shop);
        grid_->addWidget(card);
        cards_.push_back(card);
    }
    column->addWidget(shop);

    // The first fill comes after the cards exist, because refresh walks cards_ to update them.
    refresh(store_.state().get());
    showMessage(store_.petMessage().get());
    // Both callbacks capture this. The subscriptions are the last members declared, so they are
    // destroyed before cards_, which refresh uses.
    state_ = store_.state().subscribe([this](const OrvaneState& state) { refresh(state); });
    petMessage_ =
        store_.petMessage().subscribe([this](const std::string& message) { showMessage(message); });
}

PetsView::~PetsView() = default;

// The companion is whichever pet pets::pet picks from the state, and its name comes from the same
// pets::name call the cards use, so a rename shows alike in both places.
void PetsView::refresh(const OrvaneState& state) {
    const Pet& current = pets::pet(state);
    emoji_->setText(text(current.emoji));
    name_->setText(QString::fromStdString(pets::name(state, current)));
    const ThemeRGB accent = themes::accentTheme(state);
    feed_->setTint(style::qColor(accent), style::textColor(accent));
    for (PetCard* card : cards_)
        card->refresh(state);
}

// An empty message means there is no reaction to show, and the line falls back to the standing
// text.
void PetsView::showMessage(const std::string& message) {
    message_->setText(message.empty() ? QString::fromLatin1(companionLine)
                                      : QString::fromStdString(message));
}

}  // namespace orvane
