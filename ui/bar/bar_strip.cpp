// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bar/bar_strip.h"

#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/store.h"
#include "features/items.h"
#include "platform/linux/icons.h"
#include "ui/bar/app_tile.h"
#include "ui/bar/bar_items.h"
#include "ui/bar/bar_look.h"
#include "ui/bar/bar_menus.h"
#include "ui/bar/bar_services.h"
#include "ui/style/colored_popup.h"
#include "ui/style/symbol_label.h"
#include "ui/style/tool_tip.h"

namespace orvane::bar {
namespace {

// One notch of the wheel moves the strip by about one tile.
constexpr double pixelsPerNotch = 48;

// The view need not end in a null byte, so its length is handed over rather than searched for.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives a null icon when a side is not positive or argb holds fewer than width times height
// values, so the row copies below cannot read past its end. Values beyond that count are ignored.
QIcon iconOf(const platform::IconPixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.argb.size() <
            static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height))
        return {};
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height; ++y) {
        // Source rows lie packed, one width apart: with a width of 4, row 2 starts at value 8. The
        // target row is asked of the image, which sets its own row length.
        const std::uint32_t* row = pixels.argb.data() + static_cast<std::size_t>(y) * pixels.width;
        std::copy(row, row + pixels.width, reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return QIcon(QPixmap::fromImage(std::move(image)));
}

}  // namespace

// Builds a plain value out of the state, so that BarStrip::show can compare two of them and do
// nothing for equal ones. With pins a and b, and apps of entries b and c running, it gives pin a
// unlit, pin b lit and one app tile for c.
StripModel stripModel(const OrvaneState& state, bool vertical, double iconSize,
                      const std::vector<std::string>& pins,
                      const std::vector<platform::RunningApp>& running) {
    StripModel model;
    model.vertical = vertical;
    model.iconSize = iconSize;
    model.groups.reserve(state.groups.size());
    for (const Group& group : state.groups)
        model.groups.push_back({group.id, group.name, group.symbol, group.items});
    model.pins.reserve(pins.size());
    for (const std::string& pin : pins)
        model.pins.push_back({pin, items::runningApp(running, pin) != nullptr});
    for (const platform::RunningApp& app : running) {
        // The pin already stands for this app. Paths are compared as exact text.
        if (app.desktopFilePath &&
            std::find(pins.begin(), pins.end(), *app.desktopFilePath) != pins.end())
            continue;
        model.apps.push_back({app.processId, app.localizedName, app.desktopFilePath, app.iconName});
    }
    return model;
}

// The content starts without a parent and belongs to the scroll area from setWidget on. It must be
// made before the layout, which takes it as parent.
BarStrip::BarStrip(BarServices& services, QWidget* parent)
    : QScrollArea(parent),
      services_(services),
      content_(new QWidget),
      layout_(new QBoxLayout(QBoxLayout::LeftToRight, content_)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content grows to fill the viewport, and the stretch added next takes the spare room, so
    // a few tiles gather at the start instead of spreading out.
    setWidgetResizable(true);
    layout_->addStretch(1);
    setWidget(content_);
    // The bar's own background shows through (setWidget turns the content's filling on).
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    // Gives the empty strip a usable size until the first model; show() orients again then, as
    // shownOnce_ is still false.
    orient(false);
}

// Turns the layout, the fixed thickness and the size policy to the axis together. Tiles are not
// touched here; show() makes them anew after a turn.
void BarStrip::orient(bool vertical) {
    layout_->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    layout_->setSpacing(vertical ? columnSpacing : rowSpacing);
    layout_->setContentsMargins(vertical ? QMargins(0, stripPadding, 0, stripPadding)
                                         : QMargins(stripPadding, 0, stripPadding, 0));
    // A fixed size sets both minimum and maximum, so the limits of the former axis must go first.
    // Otherwise a strip turned vertical would keep stripHeight as its whole length.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (vertical) {
        setFixedWidth(stripWidth);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(stripHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // An offset along the former axis means nothing on the new one.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// Matches the new model against the old entries, carries over the widgets that still fit, makes
// the others, and touches the layout only when the sequence of widgets differs.
bool BarStrip::show(const StripModel& model) {
    if (shownOnce_ && model == model_)
        return false;
    const bool reorient = !shownOnce_ || model.vertical != model_.vertical;
    // A face depends on the axis and the icon size; with either changed every tile is new.
    const bool facesKept = !reorient && model.iconSize == model_.iconSize;
    shownOnce_ = true;
    // Stored only after the comparisons above, which need the old model, and before any tile is
    // made, since the make functions read the axis and icon size from model_.
    model_ = model;
    if (reorient)
        orient(model.vertical);

    // Must be taken while entries_ still holds the old tiles; it decides at the end whether the
    // layout can stay.
    const std::vector<QWidget*> before = tiles();
    std::vector<Entry> old = std::move(entries_);
    entries_.clear();
    entries_.reserve(model.groups.size() + model.pins.size() + model.apps.size());
    // Finds an old entry of the kind that nobody has taken yet. A null widget marks a taken one,
    // so two equal pins never end up sharing a single widget.
    const auto claim = [&](Kind kind, const auto& same) -> Entry* {
        if (!facesKept)
            return nullptr;
        const auto found = std::find_if(old.begin(), old.end(), [&](const Entry& entry) {
            return entry.widget != nullptr && entry.kind == kind && same(entry);
        });
        return found == old.end() ? nullptr : &*found;
    };
    // Hands the widget over to the new list. Clearing it in the old entry keeps the sweep further
    // down from deleting a tile that is still shown.
    const auto keep = [&](Entry* entry) {
        entries_.push_back(*entry);
        entry->widget = nullptr;
        return &entries_.back();
    };

    for (const StripGroup& group : model.groups) {
        // Name and symbol are built into the face and tooltip, so a change of either needs a new
        // tile. Items are left out of the match because the popup looks them up itself.
        Entry* kept = claim(Kind::group, [&](const Entry& entry) {
            return entry.group.id == group.id && entry.group.name == group.name &&
                   entry.group.symbol == group.symbol;
        });
        if (kept == nullptr) {
            entries_.push_back({Kind::group, makeGroup(group), group, {}, {}});
            continue;
        }
        Entry* entry = keep(kept);
        // The kept entry still carries the old items here, which is what makes the comparison
        // work.
        if (entry->group.items != group.items) {
            entry->group.items = group.items;
            // An open popup shows the items as they are now.
            static_cast<ColoredPopup*>(entry->widget)->rebuild();
        }
    }
    for (const StripPin& pin : model.pins) {
        // Only the path has to match; the running mark is changed on the existing tile, so an app
        // starting or quitting does not replace its pin.
        Entry* kept =
            claim(Kind::pin, [&](const Entry& entry) { return entry.pin.path == pin.path; });
        if (kept == nullptr) {
            entries_.push_back({Kind::pin, makePin(pin), {}, pin, {}});
            continue;
        }
        Entry* entry = keep(kept);
        entry->pin.running = pin.running;
        if (AppTile* tile = appTile(entry->widget))
            tile->setRunning(pin.running);
    }
    for (const StripApp& app : model.apps) {
        // Every field has to match, not just the process id: the name, icon and pin menu are set
        // when the tile is made, so an app that changes its name gets a new tile.
        Entry* kept = claim(Kind::app, [&](const Entry& entry) { return entry.app == app; });
        if (kept == nullptr)
            entries_.push_back({Kind::app, makeApp(app), {}, {}, app});
        else
            keep(kept);
    }

    // Every tile kept in its place: the layout stays as it is.
    if (tiles() == before)
        return true;
    // Entries that still have a widget were claimed by nobody. They vanish at once but are deleted
    // from the event loop, so a tile whose own click or menu led here is not destroyed while its
    // handler runs.
    for (Entry& gone : old) {
        if (gone.widget != nullptr) {
            gone.widget->hide();
            gone.widget->deleteLater();
        }
    }
    // Deletes the layout's items, not the widgets in them. The closing stretch goes too and is
    // added again below.
    while (QLayoutItem* item = layout_->takeAt(0))
        delete item;
    for (const Entry& entry : entries_) {
        layout_->addWidget(entry.widget, 0, Qt::AlignCenter);
        // Qt leaves a child added to an already visible parent hidden until it is shown. Under a
        // hidden parent, the tiles appear along with it.
        if (content_->isVisible())
            entry.widget->show();
    }
    layout_->addStretch(1);
    ++rebuilds_;
    return true;
}

// A vertical strip has room for the symbol alone; a horizontal one shows symbol and name. The name
// is in the tooltip either way.
QWidget* BarStrip::makeGroup(const StripGroup& group) {
    ++created_;
    const QString name = qt(group.name);
    QWidget* face =
        model_.vertical
            ? static_cast<QWidget*>(symbolFace(group.symbol, model_.iconSize * symbolScale))
            : new GroupFace(group.symbol, name);
    auto* popup = new ColoredPopup(
        services_.store, face,
        [this, id = group.id](QVBoxLayout& column, const ColoredPopup::Close& close) {
            // Looked up by id each time the popup is filled, so it shows the group as stored now,
            // and groupContent gets null once the group is gone. The id is captured by value
            // because the model passed to show() may not live that long.
            const auto& groups = services_.store.state()->groups;
            const auto found = std::find_if(groups.begin(), groups.end(),
                                            [&](const Group& g) { return g.id == id; });
            groupContent(column, close, services_, found == groups.end() ? nullptr : &*found);
        },
        content_);
    style::setPlainToolTip(*popup, name);
    popup->setAccessibleName(name);
    return popup;
}

// The tile asks for its icon and display name once, here; afterwards show() changes nothing but
// its running mark.
QWidget* BarStrip::makePin(const StripPin& pin) {
    ++created_;
    auto* tile = new AppTile(services_.icons.forPath(pin.path), pin.running, model_.iconSize);
    auto* button = new FaceButton(tile, content_);
    const QString name = qt(items::display(services_.opening, services_.urls, pin.path));
    style::setPlainToolTip(*button, name);
    button->setAccessibleName(name);
    const std::string path = pin.path;
    QObject::connect(button, &QAbstractButton::clicked, button, [this, path] {
        // The running apps are read at the moment of the click, not when the tile was made, so the
        // choice between opening and activating rests on current data.
        items::openOrActivate(services_.opening, services_.urls, services_.applications,
                              services_.store.running().get(), path);
    });
    giveMenu(*button, QStringLiteral("Unpin"),
             [this, path] { items::unpin(services_.store, services_.opening, path); });
    return button;
}

// Made only for apps without a pin, so the tile is lit from the start and stays so.
QWidget* BarStrip::makeApp(const StripApp& app) {
    ++created_;
    auto* tile = new AppTile(appIcon(app), true, model_.iconSize);
    auto* button = new FaceButton(tile, content_);
    const QString name = app.name ? qt(*app.name) : QStringLiteral("Application");
    style::setPlainToolTip(*button, name);
    button->setAccessibleName(name);
    const std::int64_t processId = app.processId;
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [this, processId] { services_.applications.activate(processId); });
    // Pinning needs a path to store; an app without a desktop entry gets no menu.
    if (app.desktopFilePath) {
        const std::string path = *app.desktopFilePath;
        giveMenu(*button, QStringLiteral("Pin to Orvane"),
                 [this, path] { items::pin(services_.store, services_.opening, path); });
    }
    return button;
}

// Both functions run each time the menu is asked for. The action is copied into every entry list,
// so the menu can be opened again and again.
void BarStrip::giveMenu(FaceButton& button, const QString& title, std::function<void()> action) {
    button.setContextEntries(
        [title, action = std::move(action)] {
            return std::vector<ContextEntry>{{title, action}};
        },
        // The menu opens toward the screen, from the edge the bar is on now.
        [this] { return arrowEdgeFor(services_.store.state()->edge); });
}

// Tries the icon name first and asks for the window's own pixels only when that gives nothing. The
// result can still be null.
QIcon BarStrip::appIcon(const StripApp& app) const {
    QIcon icon = services_.icons.named(app.iconName);
    if (!icon.isNull())
        return icon;
    // Asked for in device pixels and rounded up: 30 at a ratio of 1.25 is 37.5, so 38.
    const int edge = static_cast<int>(std::ceil(model_.iconSize * devicePixelRatioF()));
    if (const auto pixels = services_.applications.windowIcon(app.processId, edge))
        icon = iconOf(*pixels);
    return icon;
}

std::vector<QWidget*> BarStrip::tiles() const {
    std::vector<QWidget*> shown;
    shown.reserve(entries_.size());
    for (const Entry& entry : entries_)
        shown.push_back(entry.widget);
    return shown;
}

// The kind of an entry tells its widget's class, which is why the plain cast holds here and in the
// two lookups below. Null when no group has the id.
ColoredPopup* BarStrip::groupPopup(const Uuid& id) const {
    for (const Entry& entry : entries_) {
        if (entry.kind == Kind::group && entry.group.id == id)
            return static_cast<ColoredPopup*>(entry.widget);
    }
    return nullptr;
}

FaceButton* BarStrip::pinnedTile(const std::string& path) const {
    for (const Entry& entry : entries_) {
        if (entry.kind == Kind::pin && entry.pin.path == path)
            return static_cast<FaceButton*>(entry.widget);
    }
    return nullptr;
}

// Null also for a running app that is pinned, as it has no entry of kind app.
FaceButton* BarStrip::runningTile(std::int64_t processId) const {
    for (const Entry& entry : entries_) {
        if (entry.kind == Kind::app && entry.app.processId == processId)
            return static_cast<FaceButton*>(entry.widget);
    }
    return nullptr;
}

// Accepts any tile, null included, and gives null unless it is a FaceButton with an AppTile as its
// face.
AppTile* BarStrip::appTile(QWidget* tile) const {
    auto* button = dynamic_cast<FaceButton*>(tile);
    return button ? dynamic_cast<AppTile*>(button->face()) : nullptr;
}

void BarStrip::wheelEvent(QWheelEvent* event) {
    // Either wheel direction moves the strip along its axis.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // Pixel deltas, where the device sends them, are used as they are. Otherwise 120 angle units
    // are one notch: an angle of 60 moves the strip 24 pixels. The vertical part wins when both
    // are present.
    double delta = 0;
    if (!pixels.isNull())
        delta = pixels.y() != 0 ? pixels.y() : pixels.x();
    else
        delta = (angle.y() != 0 ? angle.y() : angle.x()) / 120.0 * pixelsPerNotch;
    QScrollBar* scroll = model_.vertical ? verticalScrollBar() : horizontalScrollBar();
    // A positive delta moves back toward the first tile. The scroll bar clamps the value to its
    // range, so neither end needs a check.
    scroll->setValue(scroll->value() - static_cast<int>(std::lround(delta)));
    event->accept();
}

}  // namespace orvane::bar
