// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bar/bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include "core/store.h"
#include "features/items.h"
#include "features/pets.h"
#include "features/themes.h"
#include "ui/bar/app_tile.h"
#include "ui/bar/bar_clock.h"
#include "ui/bar/bar_items.h"
#include "ui/bar/bar_look.h"
#include "ui/bar/bar_menus.h"
#include "ui/bar/bar_strip.h"
#include "ui/bar/text_block.h"
#include "ui/style/colored_popup.h"
#include "ui/style/colors.h"
#include "ui/style/symbol_label.h"
#include "ui/style/time_text.h"
#include "ui/style/tool_tip.h"
#include "ui/style/typography.h"
#include "ui/style/user_text.h"

namespace orvane {
namespace {

// Builds the bar's items once and then keeps them in step with the store. The constructor makes
// the widgets, puts them in one layout, applies the current state and time by hand and only then
// subscribes. Later changes come in through followState() and followNow(), and through the
// subscriptions for running apps and pet messages. The handlers compare new values with the
// remembered ones before turning the axis, resizing symbols or rebuilding popups. Both refresh the
// due count and the battery, and refreshStrip() relies on the axis and icon size having been
// applied first.
constexpr double walletMinimumScale = 0.6;

// The length is passed along because a string_view need not end in a null character.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The comparison is exact, so "left" or an empty edge gives a row.
bool isVertical(const std::string& edge) {
    return edge == "Left" || edge == "Right";
}

// Whether only the banked seconds, which the bar does not show, changed. The shared history
// makes the comparison cheap while it is the same.
bool onlyBankedSecondsChanged(const OrvaneState& shown, const OrvaneState& state) {
    if (shown.activeSeconds == state.activeSeconds)
        return false;
    // Levels the one field in a copy and compares the rest. If 120 seconds became 121 and nothing
    // else moved, the result is true; if the edge changed as well, it is false and the bar makes a
    // full pass.
    OrvaneState banked = state;
    banked.activeSeconds = shown.activeSeconds;
    return shown == banked;
}

// The wallet, the battery and the clock draw their text themselves; a reader takes them for
// text, read by their names.
QAccessibleInterface* textAccessible(const QString& /*key*/, QObject* object) {
    // These classes carry no meta-object of their own.
    auto* widget = qobject_cast<QWidget*>(object);
    if (dynamic_cast<TextBlock*>(widget) || dynamic_cast<bar::BatteryItem*>(widget) ||
        dynamic_cast<bar::BarClock*>(widget))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    // Null passes the object on to Qt's other accessibility factories. Objects that are not
    // widgets end here too, as the casts of a null pointer give null.
    return nullptr;
}

}  // namespace

Bar::Bar(BarServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    // The static runs its initialiser once per process, so a second bar does not install the
    // factory again.
    static const bool installed = (QAccessible::installFactory(textAccessible), true);
    (void)installed;
    setAttribute(Qt::WA_TranslucentBackground);
    // The bar is dark whatever the themes: white text and symbols.
    setPalette(style::schemePalette(false, themes::defaultAccent, bar::background(1)));
    OrvaneStore& store = services_.store;
    const OrvaneState& state = store.state().get();
    // The faces below are made with the same size factors that applyIconSize() uses later, so a
    // change to a factor belongs in both places.
    const double size = themes::iconSize(state);

    mainFace_ = bar::symbolFace("safari.fill", size * bar::menuSymbolScale, bar::accent());
    mainMenu_ = new ColoredPopup(
        store, mainFace_,
        [this](QVBoxLayout& column, const ColoredPopup::Close& close) {
            bar::mainMenuContent(column, close, services_);
        },
        this);
    mainMenu_->setObjectName(QStringLiteral("mainMenu"));
    style::setPlainToolTip(*mainMenu_, QStringLiteral("Orvane menu"));
    mainMenu_->setAccessibleName(QStringLiteral("Orvane menu"));

    searchFace_ = bar::symbolFace("magnifyingglass", size * bar::symbolScale);
    search_ = new bar::FaceButton(searchFace_, this);
    search_->setObjectName(QStringLiteral("search"));
    style::setPlainToolTip(*search_, QStringLiteral("Search apps"));
    search_->setAccessibleName(QStringLiteral("Search apps"));
    connect(search_, &QAbstractButton::clicked, this, [this] { services_.actions.openLauncher(); });

    for (auto& separator : separators_) {
        separator = new bar::Separator(this);
        separator->setObjectName(QStringLiteral("separator"));
    }

    strip_ = new bar::BarStrip(services_, this);
    strip_->setObjectName(QStringLiteral("strip"));

    plannerFace_ = new bar::PlannerFace(size * bar::symbolScale);
    planner_ = new bar::FaceButton(plannerFace_, this);
    planner_->setObjectName(QStringLiteral("planner"));
    style::setPlainToolTip(*planner_, QStringLiteral("Pivlo"));
    planner_->setAccessibleName(QStringLiteral("Pivlo"));
    connect(planner_, &QAbstractButton::clicked, this,
            [this] { services_.actions.openPivloSignal(); });

    petFace_ = new EmojiLabel(qt(pets::pet(state).emoji), size * bar::petScale);
    petFace_->setFixedSize(bar::face, bar::face);
    petMenu_ = new ColoredPopup(
        store, petFace_,
        [this](QVBoxLayout& column, const ColoredPopup::Close& close) {
            bar::petContent(column, close, services_);
        },
        this);
    petMenu_->setObjectName(QStringLiteral("pet"));
    petMenu_->setAccessibleName(QStringLiteral("Pet menu"));

    // Saving is blocked from the start or not at all; a restored backup ends it (followState).
    blocked_ = bar::symbolFace("exclamationmark.triangle.fill", size * bar::symbolScale,
                               style::namedColor(style::NamedColor::orange));
    blocked_->setParent(this);
    blocked_->setObjectName(QStringLiteral("saveBlocked"));
    blocked_->setToolTip(qt(store.shownError(OrvaneStore::readFailure)));
    blocked_->setAccessibleName(qt(OrvaneStore::readFailure));
    // This comes after setParent(), which hides a widget. isHidden() reports the choice made here
    // even before the bar is on screen, and the layout steps below and items() depend on that.
    blocked_->setVisible(store.saveBlocked());

    wallet_ = new TextBlock({}, style::monospaced(style::font(style::TextStyle::caption)), this);
    wallet_->setObjectName(QStringLiteral("wallet"));
    wallet_->setColor(style::namedColor(style::NamedColor::yellow));
    wallet_->setMaxLines(1);
    wallet_->setMinimumScale(walletMinimumScale);
    wallet_->setAlignment(Qt::AlignCenter);
    style::setPlainToolTip(*wallet_, QStringLiteral("Coin wallet"));
    wallet_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    battery_ = new bar::BatteryItem(this);
    battery_->setObjectName(QStringLiteral("battery"));
    // Hidden explicitly, because a child that was not would appear together with the bar.
    // refreshBattery() shows it once there is a level.
    battery_->hide();

    clock_ = new bar::BarClock(this);
    clock_->setObjectName(QStringLiteral("clock"));

    for (QWidget* item : items())
        layout_->addWidget(item);
    // items() leaves out hidden widgets, but they need a place in the layout for when they appear.
    // The battery goes in just before the clock and a hidden sign just before the wallet: wallet 7
    // and clock 8 become sign 7, wallet 8, battery 9 and clock 10.
    layout_->insertWidget(layout_->indexOf(clock_), battery_);
    if (blocked_->isHidden())
        layout_->insertWidget(layout_->indexOf(wallet_), blocked_);

    // followState() goes first because it sets showBattery_, which followNow() needs when it
    // refreshes the battery. With followed_ still empty and axisShown_ false, this first pass
    // cannot be cut short and lays the bar out.
    followState(state);
    followNow(store.now().get());
    stateSubscription_ =
        store.state().subscribe([this](const OrvaneState& changed) { followState(changed); });
    nowSubscription_ = store.now().subscribe([this](Instant now) { followNow(now); });
    runningSubscription_ = store.running().subscribe([this](const auto&) { refreshStrip(); });
    petMessageSubscription_ = store.petMessage().subscribe([this](const std::string&) {
        // The reaction shows in the open pet popup.
        petMenu_->rebuild();
    });
}

Bar::~Bar() = default;

// Tests isHidden() and not isVisible(), which would be false for every item until the bar itself
// is on screen.
std::vector<QWidget*> Bar::items() const {
    std::vector<QWidget*> shown{mainMenu_, search_,  separators_[0], strip_,
                                separators_[1], planner_, petMenu_};
    if (!blocked_->isHidden())
        shown.push_back(blocked_);
    shown.push_back(wallet_);
    if (!battery_->isHidden())
        shown.push_back(battery_);
    shown.push_back(clock_);
    return shown;
}

// Only the length follows the content; the thickness across the bar is fixed.
QSize Bar::sizeHint() const {
    const QSize content = layout_->sizeHint();
    return vertical_ ? QSize(bar::thickness, content.height())
                     : QSize(content.width(), bar::thickness);
}

// Brings the bar in line with a new state. The strip is refreshed last because its model is built
// from vertical_ and iconSize_, which the steps before it may change.
void Bar::followState(const OrvaneState& state) {
    if (followed_ && onlyBankedSecondsChanged(*followed_, state)) {
        // Only the field that differs is brought up to date, which spares copying the whole state
        // on each tick.
        followed_->activeSeconds = state.activeSeconds;
        return;
    }
    followed_ = state;
    const bool vertical = isVertical(state.edge);
    // vertical_ starts out false, so without axisShown_ a bar that begins as a row would look
    // unchanged and get no spacing, margins or alignment.
    if (!axisShown_ || vertical != vertical_)
        applyAxis(vertical);
    // Compared apart from the axis: moving between the top and bottom edges keeps the row, but the
    // menu still has to show the new choice.
    if (state.edge != edge_) {
        edge_ = state.edge;
        // The checkmark follows the stored text.
        mainMenu_->rebuild();
    }
    const double size = themes::iconSize(state);
    if (size != iconSize_)
        applyIconSize(size);
    const double opacity = themes::barOpacity(state);
    if (opacity != opacity_) {
        opacity_ = opacity;
        update();
    }

    // This goes one way: after the constructor, nothing in this class shows the sign again. The
    // geometry is updated because the bar needs less length without it.
    if (!blocked_->isHidden() && !services_.store.saveBlocked()) {
        blocked_->hide();
        updateGeometry();
    }

    const QString coins = qt(services_.store.coins());
    wallet_->setText(coins);
    wallet_->setAccessibleName(QStringLiteral("Coin wallet, ") + coins + QStringLiteral(" coins"));

    const Pet& pet = pets::pet(state);
    petFace_->setText(qt(pet.emoji));
    const QString name = style::userText(pets::name(state, pet));
    if (name != petName_) {
        petName_ = name;
        petMenu_->rebuild();
    }

    // Stored before refreshBattery(), which reads it.
    showBattery_ = state.showBattery;
    refreshBattery();
    refreshDue();
    refreshStrip();
}

// The passing of time can change the due count as well as the clock. The battery has no
// subscription of its own, so it is asked again here.
void Bar::followNow(Instant now) {
    clock_->setTime(style::wallClock(now, services_.store.calendar()));
    refreshDue();
    refreshBattery();
}

// Turns the existing layout instead of making a new one, so the items keep their order and their
// widgets.
void Bar::applyAxis(bool vertical) {
    vertical_ = vertical;
    axisShown_ = true;
    layout_->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    layout_->setSpacing(vertical ? bar::columnSpacing : bar::rowSpacing);
    // The padding sits at the two ends of the bar: left and right in a row, top and bottom in a
    // column.
    layout_->setContentsMargins(vertical ? QMargins(0, bar::endPadding, 0, bar::endPadding)
                                         : QMargins(bar::endPadding, 0, bar::endPadding, 0));
    for (bar::Separator* separator : separators_)
        separator->setVertical(vertical);
    // The large value lifts the limit again; without it, a bar that went from column to row would
    // keep a narrow wallet.
    wallet_->setMaximumWidth(vertical ? bar::BarClock::columnWidth : QWIDGETSIZE_MAX);
    battery_->setVertical(vertical);
    clock_->setVertical(vertical);
    // Goes through the layout and not items(), so a hidden battery or warning sign is aligned too
    // and is ready when it appears.
    for (int i = 0; i < layout_->count(); ++i) {
        QWidget* item = layout_->itemAt(i)->widget();
        // The strip is centred across the bar only. With no alignment set along the bar, the
        // layout lets it fill its share of the length, while the other items keep their own size.
        if (item == strip_)
            layout_->setAlignment(item, vertical ? Qt::AlignHCenter : Qt::AlignVCenter);
        else if (item != nullptr)
            layout_->setAlignment(item, Qt::AlignCenter);
    }
    updateGeometry();
}

void Bar::applyIconSize(double size) {
    iconSize_ = size;
    mainFace_->setPoints(size * bar::menuSymbolScale);
    searchFace_->setPoints(size * bar::symbolScale);
    plannerFace_->setPoints(size * bar::symbolScale);
    blocked_->setPoints(size * bar::symbolScale);
    petFace_->setPoints(size * bar::petScale);
}

// Also runs when only the running apps change, so it reads the state from the store and takes no
// argument. The axis and icon size are those already applied to the bar.
void Bar::refreshStrip() {
    const OrvaneState& state = services_.store.state().get();
    const std::vector<std::string> pins = items::pins(state, services_.opening);
    strip_->show(
        bar::stripModel(state, vertical_, iconSize_, pins, services_.store.running().get()));
}

void Bar::refreshDue() {
    const std::int64_t due = services_.store.dueCount();
    plannerFace_->setCount(due);
    // The badge is drawn; a reader hears its count with the button. Qt tells the accessibility
    // bridge of every assignment, a changed text or not.
    const QString description =
        due >= 1 ? QString::number(due) + QStringLiteral(" due") : QString();
    if (planner_->accessibleDescription() != description)
        planner_->setAccessibleDescription(description);
}

// A setting that is off, a missing battery source and a source without a reading all come out as
// no level. The order of the test matters: the source is checked before it is called, and it is
// not called at all while the setting is off.
void Bar::refreshBattery() {
    const std::optional<std::string> level =
        showBattery_ && services_.battery ? services_.battery() : std::nullopt;
    // Set before the item is shown, so it does not appear with an old figure.
    if (level)
        battery_->setText(qt(*level));
    // Absent, it takes no room and leaves no gap: the layout skips hidden items and their spacing.
    if (battery_->isHidden() == level.has_value())
        battery_->setVisible(level.has_value());
}

void Bar::showEvent(QShowEvent* event) {
    // The panel never becomes the active window, and Qt shows tool tips only in the active one
    // unless the window says otherwise.
    window()->setAttribute(Qt::WA_AlwaysShowToolTips);
    // The attribute is set on each show and not in the constructor, where window() could still be
    // the bar itself and not the panel that holds it.
    QWidget::showEvent(event);
}

void Bar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), bar::background(opacity_));
    QColor border = bar::accent();
    // The border fades with the background, as its own opacity is multiplied by the bar's.
    border.setAlphaF(static_cast<float>(opacity_ * bar::borderOpacity));
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-point pen is centred on its path. Moved in by half a point, the left line runs at x 0.5
    // and covers 0 to 1, where on the edge itself half of it would be cut off.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace orvane
