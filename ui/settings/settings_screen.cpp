// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/settings_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/store.h"
#include "features/themes.h"
#include "ui/settings/appearance_card.h"
#include "ui/settings/groups_view.h"
#include "ui/settings/pets_view.h"
#include "ui/style/backgrounds.h"
#include "ui/style/colors.h"
#include "ui/style/restore_button.h"
#include "ui/style/scroll_indicator.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_label.h"
#include "ui/style/theme_tabs.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;

// Builds the settings window's content and keeps it in step with the store. The constructor lays
// out the header, tabs, error line and scroll area, fills them once by hand, then subscribes to
// the store's state and error. State changes run through follow, which recolours the screen when a
// theme colour differs, and errors run through showError. A tab change goes through setTab to
// showTab, which replaces the scrolled page and leaves one of the three content pointers set.
constexpr int padding = 24;
constexpr int spacing = 14;
constexpr double compassPoints = 36;

}  // namespace

SettingsScreen::SettingsScreen(OrvaneStore& store, SettingsServices services, const QString& tab,
                               QWidget* parent)
    : QWidget(parent), store_(store), services_(std::move(services)), tab_(tab) {
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    background_ = new PanelBackground(store_, this);
    fill->addWidget(background_);

    // The scrolling area reaches into the right padding by the width of its indicator, so the
    // cards line up with the tabs and the indicator runs beside them.
    auto* column = new QVBoxLayout(background_);
    column->setContentsMargins(padding, padding, padding - ScrollIndicator::extent, padding);
    column->setSpacing(spacing);
    auto* top = new QVBoxLayout;
    // Gives back what the column's right margin gave up, (24 - extent) + extent, so the header and
    // tabs still end 24 from the edge.
    top->setContentsMargins(0, 0, ScrollIndicator::extent, 0);
    top->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    compass_ = new SymbolLabel("safari.fill", compassPoints, background_);
    header->addWidget(compass_, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(new TextLabel(QStringLiteral("Orvane"),
                                    style::font(TextStyle::largeTitle, QFont::Bold), Tone::primary,
                                    background_));
    titles->addWidget(new TextLabel(QString::fromLatin1(tagline), style::font(TextStyle::body),
                                    Tone::secondary, background_));
    header->addLayout(titles);
    header->addStretch(1);
    // "🪙 " and the coins: the emoji in its own label, the space a gap of its width.
    const QFont figure = style::monospacedDigits(style::font(TextStyle::title2));
    auto* walletRow = new QHBoxLayout;
    walletRow->setSpacing(QFontMetrics(figure).horizontalAdvance(QLatin1Char(' ')));
    coin_ = new EmojiLabel(QStringLiteral("\U0001FA99"), style::pointSize(TextStyle::title2),
                           background_);
    walletRow->addWidget(coin_, 0, Qt::AlignVCenter);
    wallet_ = new TextLabel(QString(), figure, Tone::primary, background_);
    walletRow->addWidget(wallet_, 0, Qt::AlignVCenter);
    header->addLayout(walletRow);
    top->addLayout(header);

    tabs_ = new ThemeTabs({QString::fromLatin1(groupsTab), QString::fromLatin1(petShopTab),
                           QString::fromLatin1(appearanceTab)},
                          tab_, themes::accentTheme(store_.state().get()), background_);
    connect(tabs_, &ThemeTabs::selectedChanged, this, &SettingsScreen::setTab);
    top->addWidget(tabs_);

    error_ = new QLabel(background_);
    // QLabel guesses at rich text by default; plain text shows any markup in a message literally.
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setFont(style::font(TextStyle::body));
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(error_);
    restore_ = new RestoreButton(store_, background_);
    top->addWidget(restore_, 0, Qt::AlignLeft);
    column->addLayout(top);

    scroll_ = new QScrollArea(background_);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBar(new ScrollIndicator(Qt::Vertical));
    // Kept on so the viewport's width does not jump when a page grows past the visible height; the
    // margins above already reserve the indicator's room.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setFocusPolicy(Qt::NoFocus);
    style::seeThrough(*scroll_);
    column->addWidget(scroll_, 1);

    // These calls touch the wallet, compass, tabs, error line, restore button and scroll area, so
    // they must come after all of those are built.
    follow(store_.state().get());
    showError(store_.error().get());
    showTab();
    // Both callbacks capture this. Their handles are the last members declared, so they are
    // destroyed first, ahead of the other members and the child widgets.
    state_ = store_.state().subscribe([this](const OrvaneState& state) { follow(state); });
    errorText_ = store_.error().subscribe([this](const std::string& error) { showError(error); });
}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::setTab(const QString& tab) {
    if (tab == tab_)
        return;
    // Stored before the tabs are told: should setSelected report the same tab back through
    // selectedChanged, the check above ends that call.
    tab_ = tab;
    tabs_->setSelected(tab_);
    showTab();
}

void SettingsScreen::showTab() {
    // Cleared because setWidget below deletes the page they point into. changeEvent and the
    // accessors rely on null for a tab that is not shown.
    groups_ = nullptr;
    pets_ = nullptr;
    appearance_ = nullptr;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (tab_ == QLatin1String(groupsTab)) {
        groups_ = new GroupsView(store_, services_, page);
        column->addWidget(groups_);
    } else if (tab_ == QLatin1String(petShopTab)) {
        pets_ = new PetsView(store_, page);
        column->addWidget(pets_);
    } else {
        // Any name other than the two above ends here, not just "Appearance".
        appearance_ = new AppearanceCard(store_, services_, page);
        column->addWidget(appearance_);
    }
    // The scroll area stretches the page to the viewport's height; the stretch takes up the
    // surplus so that short content stays at the top.
    column->addStretch(1);
    // The old page goes with it, and with it any edit it held.
    scroll_->setWidget(page);
    // Needed after every setWidget, since QScrollArea turns on the new widget's background fill
    // and would hide the panel behind it.
    style::seeThrough(*scroll_);
}

void SettingsScreen::follow(const OrvaneState& state) {
    // Set before the early return below, as the coins can change while the colours stay the same.
    wallet_->setText(QString::fromStdString(store_.coins()));
    const ThemeRGB panel = themes::panelTheme(state);
    const ThemeRGB accent = themes::accentTheme(state);
    // coloured_ lets the first call through even if the themes happen to equal the members'
    // initial values.
    if (coloured_ && panel == panel_ && accent == accent_)
        return;
    coloured_ = true;
    panel_ = panel;
    accent_ = accent;
    const bool light = themes::light(panel);
    setPalette(style::schemePalette(light, accent, style::qColor(panel)));
    compass_->setColor(style::qColor(accent));
    tabs_->setAccent(accent);
    // Copied after setPalette, so the other roles come from the new scheme. A colour set on the
    // label itself stops following its parents, so the orange has to be set again for each scheme.
    QPalette orange = error_->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        orange.setColor(group, QPalette::WindowText,
                        style::namedColor(style::NamedColor::orange, light));
    error_->setPalette(orange);
}

void SettingsScreen::showError(const std::string& error) {
    error_->setText(QString::fromStdString(store_.shownError(error)));
    // Visibility goes by the raw error, not by the text shown; a hidden line takes no room in the
    // layout.
    error_->setVisible(!error.empty());
    restore_->refresh();
}

void SettingsScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Back from the system's permission prompt: the guard's status may have changed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && appearance_)
        appearance_->refresh();
}

}  // namespace orvane
