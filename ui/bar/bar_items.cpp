// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bar/bar_items.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "ui/bar/bar_look.h"
#include "ui/style/colors.h"
#include "ui/style/symbol_label.h"
#include "ui/style/typography.h"

namespace orvane::bar {
namespace {

// Builds the bar's small widgets: a button that wraps a face and opens a context menu on a right
// click, and faces that measure and paint themselves. The button takes its size from its face.
// Setters store the new value, then resize or repaint as that value needs. Sizes come from font
// metrics and the constants here, and the painting code repeats the same sums, so a change to one
// has to be made in both.
constexpr double pressedOpacity = 0.6;
constexpr int badgePadding = 3;
constexpr int groupPadding = 6;
constexpr int groupGap = 6;
constexpr double groupSymbolPoints = 13;
constexpr double batterySymbolPoints = 14;
constexpr int batteryGap = 3;

QFont badgeFont() {
    return style::font(style::TextStyle::caption2, QFont::Bold);
}
QFont groupFont() {
    return style::font(style::TextStyle::body);
}

}  // namespace

SymbolLabel* symbolFace(std::string_view symbol, double points, const QColor& color) {
    auto* label = new SymbolLabel(symbol, points);
    label->setFrame(QSizeF(face, face));
    label->setColor(color);
    return label;
}

// The face must not be null. Adding it to the layout makes the button its parent, so it is
// destroyed with the button.
FaceButton::FaceButton(QWidget* face, QWidget* parent) : QAbstractButton(parent), face_(face) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without this the face, which fills the button, would be the widget under the pointer and get
    // the presses.
    face_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(face_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // The face dims while the button is held down, as a plain button's label does.
    connect(this, &QAbstractButton::pressed, this, [this] {
        // A fresh effect for each press: the face owns the installed one and deletes it when it is
        // replaced or cleared, so a kept pointer would dangle after the release.
        auto* dim = new QGraphicsOpacityEffect(face_);
        dim->setOpacity(pressedOpacity);
        face_->setGraphicsEffect(dim);
    });
    connect(this, &QAbstractButton::released, this, [this] { face_->setGraphicsEffect(nullptr); });
}

// Calling an empty std::function throws, so a button with no entries set answers with an empty
// list.
std::vector<ContextEntry> FaceButton::contextEntries() const {
    return entries_ ? entries_() : std::vector<ContextEntry>{};
}

QSize FaceButton::sizeHint() const {
    return face_->sizeHint();
}

// QAbstractButton leaves this pure virtual; the face is a child widget and paints itself.
void FaceButton::paintEvent(QPaintEvent*) {}

void FaceButton::contextMenuEvent(QContextMenuEvent* event) {
    const std::vector<ContextEntry> entries = contextEntries();
    if (entries.empty()) {
        event->ignore();
        return;
    }
    QMenu menu(this);
    // A menu is a window of its own and does not inherit the bar's dark scheme by itself.
    menu.setPalette(palette());
    menu.setFont(style::font(style::TextStyle::body));
    for (const ContextEntry& entry : entries)
        menu.addAction(entry.title);
    // The size hint counts only now that the font and the entries are in. exec runs its own event
    // loop and returns null when the menu is dismissed.
    const QAction* chosen = menu.exec(menuPosition(menu.sizeHint()));
    if (chosen == nullptr)
        return;
    // The entry may change the store, and the change may replace this very button: run it once
    // the menu is gone and only from the copy.
    const auto index = menu.actions().indexOf(chosen);
    // Actions were added one per entry in the same order, so the second action has index 1 and
    // runs entries[1]; an entry without an action does nothing.
    if (index >= 0 && static_cast<std::size_t>(index) < entries.size() && entries[index].action)
        entries[index].action();
}

// Widens the button's rectangle to the bar's full thickness and places the menu against that. A
// 44-point button in a bar 54 thick gives an anchor 54 across. Without a side callback the bottom
// edge is assumed.
QPoint FaceButton::menuPosition(const QSize& size) const {
    const ArrowEdge side = side_ ? side_() : ArrowEdge::bottom;
    // Centred on the button along the bar, and past the bar's edge across it: a menu has no
    // arrow to reach back to the button.
    QRect anchor(mapToGlobal(QPoint(0, 0)), this->size());
    const QRect bar(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    if (side == ArrowEdge::top || side == ArrowEdge::bottom) {
        anchor.setTop(bar.top());
        anchor.setBottom(bar.bottom());
    } else {
        anchor.setLeft(bar.left());
        anchor.setRight(bar.right());
    }
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect bounds = shown ? shown->geometry() : bar;
    return placePopover(anchor, size, side, bounds).frame.topLeft();
}

Separator::Separator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setVertical(false);
}

void Separator::setVertical(bool vertical) {
    setFixedSize(vertical ? QSize(30, 1) : QSize(1, 29));
}

void Separator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), style::withAlpha(Qt::white, separatorOpacity));
}

PlannerFace::PlannerFace(double points, QWidget* parent) : QWidget(parent), points_(points) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(face, face);
}

void PlannerFace::setPoints(double points) {
    if (points == points_)
        return;
    points_ = points;
    update();
}

// Repaints the union of the old and new badge: going from 3 to 0 leaves the new rectangle empty,
// and the old one is still needed to erase the figure.
void PlannerFace::setCount(std::int64_t count) {
    if (count == count_)
        return;
    const QRect before = badgeRect();
    count_ = count;
    update(before.united(badgeRect()));
}

QString PlannerFace::badgeText() const {
    return count_ >= 1 ? QString::number(count_) : QString();
}

// Text 7 wide and 14 high pads to 13 by 20, so the badge is a circle 20 across at x 24. Text 23
// wide pads to 29, a capsule at x 15: the right edge stays put and growth goes left.
QRect PlannerFace::badgeRect() const {
    const QString text = badgeText();
    if (text.isEmpty())
        return {};
    const QFontMetricsF metrics(badgeFont());
    const int width =
        static_cast<int>(std::ceil(metrics.horizontalAdvance(text))) + 2 * badgePadding;
    const int height = static_cast<int>(std::ceil(metrics.height())) + 2 * badgePadding;
    // A circle round the padded figure; a count too wide for it stretches it to a capsule
    // rather than being clipped.
    const int across = std::max(width, height);
    return {face - across, 0, across, height};
}

QSize PlannerFace::sizeHint() const {
    return {face, face};
}

void PlannerFace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    style::drawSymbol(painter, QRectF(rect()), "dice.fill", points_, style::primary(palette()));
    const QString text = badgeText();
    if (text.isEmpty())
        return;
    const QRectF badge(badgeRect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::namedColor(style::NamedColor::purple));
    const double radius = std::min(badge.width(), badge.height()) / 2;
    painter.drawRoundedRect(badge, radius, radius);
    // The pen was switched off to keep the badge free of an outline; left off, the text would not
    // be drawn.
    painter.setPen(Qt::white);
    painter.setFont(badgeFont());
    painter.drawText(badge, Qt::AlignCenter, text);
}

GroupFace::GroupFace(const std::string& symbol, const QString& name, QWidget* parent)
    : QWidget(parent), symbol_(symbol), name_(name) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(groupFont());
    setFixedSize(sizeHint());
}

// The symbol takes ceil(13 × 1.2) = 16, so a name 40.3 wide gives 6 + 16 + 6 + 41 + 6 = 75. The
// font must be set before this is called, as the constructor does.
QSize GroupFace::sizeHint() const {
    const QFontMetricsF metrics(font());
    const int symbol = static_cast<int>(std::ceil(groupSymbolPoints * 1.2));
    const int text = static_cast<int>(std::ceil(metrics.horizontalAdvance(name_)));
    return {groupPadding + symbol + groupGap + text + groupPadding, face};
}

void GroupFace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette());
    const int symbol = static_cast<int>(std::ceil(groupSymbolPoints * 1.2));
    style::drawSymbol(painter, QRectF(groupPadding, 0, symbol, height()), symbol_,
                      groupSymbolPoints, ink);
    painter.setPen(ink);
    painter.setFont(font());
    const QRectF text(groupPadding + symbol + groupGap, 0,
                      width() - groupPadding * 2 - symbol - groupGap, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name_);
}

BatteryItem::BatteryItem(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVertical(false);
}

void BatteryItem::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    setFixedSize(sizeHint());
    update();
}

// No early return for an unchanged value: the constructor passes the default false to get the
// first font and size. The font comes before sizeHint, which measures with it.
void BatteryItem::setVertical(bool vertical) {
    vertical_ = vertical;
    setFont(style::font(vertical ? style::TextStyle::caption2 : style::TextStyle::caption));
    setFixedSize(sizeHint());
    update();
}

// The three-quarters battery glyph stands upright in the symbol font; it is turned on its side
// to read as the horizontal battery the bar shows.
QRectF BatteryItem::symbolRect() const {
    // The symbol is ceil(16.8) = 17 long and ceil(9.35) = 10 across; sizeHint repeats these sums.
    const double length = std::ceil(batterySymbolPoints * 1.2);
    const double across = std::ceil(length * 0.55);
    if (vertical_)
        return {(width() - length) / 2, 0, length, across};
    return {0, (height() - across) / 2, length, across};
}

// Takes what the symbol leaves: in a row the text starts at 17 + 3 = 20, in a column directly
// under the symbol at 10.
QRectF BatteryItem::textRect() const {
    const QRectF symbol = symbolRect();
    if (vertical_)
        return {0, symbol.bottom(), static_cast<double>(width()), height() - symbol.bottom()};
    return {symbol.right() + batteryGap, 0, width() - symbol.right() - batteryGap,
            static_cast<double>(height())};
}

// With text 24 wide and 14 high, a row needs 17 + 3 + 24 = 44 by 14, and a column 24 by 10 + 14 =
// 24.
QSize BatteryItem::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double length = std::ceil(batterySymbolPoints * 1.2);
    const double across = std::ceil(length * 0.55);
    const double text = std::ceil(metrics.horizontalAdvance(text_));
    const double line = std::ceil(metrics.height());
    if (vertical_)
        return QSizeF(std::max(length, text), across + line).toSize();
    return QSizeF(length + batteryGap + text, std::max(across, line)).toSize();
}

void BatteryItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette());
    const QRectF symbol = symbolRect();
    painter.save();
    // Moves the origin to the symbol's centre and turns a quarter clockwise, then draws into a
    // rectangle with its sides swapped: 10 by 17 upright covers 17 by 10 on screen.
    painter.translate(symbol.center());
    painter.rotate(90);
    style::drawSymbol(
        painter, QRectF(-symbol.height() / 2, -symbol.width() / 2, symbol.height(), symbol.width()),
        "battery.75percent", batterySymbolPoints, ink);
    painter.restore();
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(textRect(), (vertical_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                     text_);
}

}  // namespace orvane::bar
