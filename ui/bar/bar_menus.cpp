// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bar/bar_menus.h"

#include <QPainter>

#include "core/store.h"
#include "features/items.h"
#include "features/pets.h"
#include "features/themes.h"
#include "ui/bar/bar_services.h"
#include "ui/bar/text_block.h"
#include "ui/style/colors.h"
#include "ui/style/menu_row.h"
#include "ui/style/typography.h"

namespace orvane::bar {
namespace {

// Fills a popup's column with headings, rows and dividers for the main menu, the pet and a group.
// Texts and checkmarks are read while the column is built; the work of a row waits in a callback
// until it is clicked. Those callbacks keep references into the services, which must therefore
// outlive the popup. Widgets are created without a parent and get one through the column they are
// added to.
constexpr double dividerOpacity = 0.16;

QString qt(std::string_view text) {
    // A string_view need not end in a zero byte, so the length goes along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TextBlock* heading(const QString& text) {
    auto* block = new TextBlock(text, style::font(style::TextStyle::headline));
    block->setPadding({8, 8, 8, 8});
    return block;
}

MenuRow* row(const QString& title, const char* icon, std::function<void()> action) {
    // A std::string cannot be built from a null pointer, so a null icon becomes nullopt.
    return new MenuRow(title, icon ? std::optional<std::string>(icon) : std::nullopt,
                       std::move(action));
}

}  // namespace

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is taken from the palette at each paint, so a palette change shows without
    // rebuilding the popup.
    painter.fillRect(rect(), style::withAlpha(style::primary(palette()), dividerOpacity));
}

void mainMenuContent(QVBoxLayout& column, const ColoredPopup::Close& close, BarServices& services) {
    BarActions& actions = services.actions;
    // Wraps an action so that the popup closes before it runs. The callback is called after this
    // function has returned, so close is copied and the action moved in, not held by reference.
    const auto leave = [close](std::function<void()> then) {
        return [close, then = std::move(then)] {
            close();
            then();
        };
    };
    column.addWidget(row(QStringLiteral("Search apps\u2026"), "magnifyingglass",
                         leave([&actions] { actions.openLauncher(); })));
    column.addWidget(row(QStringLiteral("Orvane settings\u2026"), "slider.horizontal.3",
                         leave([&actions] { actions.openSettings(); })));
    column.addWidget(row(QStringLiteral("Pivlo reminders"), "dice.fill",
                         leave([&actions] { actions.openPivloSignal(); })));
    column.addWidget(row(QStringLiteral("Command Center"), "terminal.fill",
                         leave([&actions] { actions.openCommandCenter(); })));
    column.addWidget(new Divider);

    auto* position = new TextBlock(QStringLiteral("Taskbar position"),
                                   style::font(style::TextStyle::caption, QFont::DemiBold));
    position->setTone(TextBlock::Tone::secondary);
    position->setPadding({10, 4, 10, 0});
    column.addWidget(position);
    // The checkmark follows the stored text exactly: an edge in other letters checks nothing.
    const std::string& edge = services.store.state()->edge;
    // With "Top" stored, the second row gets the filled circle and the other three the empty one.
    // The rows keep the choice as a pointer, which stays valid because it points to a string
    // literal.
    for (const char* choice : edgeChoices) {
        OrvaneStore& store = services.store;
        column.addWidget(row(QString::fromLatin1(choice),
                             edge == choice ? "checkmark.circle.fill" : "circle",
                             leave([&store, choice] { themes::edge(store, choice); })));
    }
    column.addWidget(new Divider);
    column.addWidget(row(QStringLiteral("Restore Dock & Quit"), "power",
                         leave([&actions] { actions.restoreAndQuit(); })));
}

void petContent(QVBoxLayout& column, const ColoredPopup::Close& close, BarServices& services) {
    OrvaneStore& store = services.store;
    const OrvaneState& state = store.state().get();
    const QString name = qt(pets::name(state, pets::pet(state)));
    column.addWidget(heading(name));
    // Feeding leaves the popup open: the reaction appears in it.
    column.addWidget(
        row(QStringLiteral("Feed ") + name, "heart.fill", [&store] { pets::feed(store); }));
    const std::string& message = store.petMessage().get();
    // The message is read once, while the column is built; an empty one adds no block.
    if (!message.empty()) {
        auto* reaction = new TextBlock(qt(message), style::font(style::TextStyle::caption));
        reaction->setPadding({8, 8, 8, 8});
        column.addWidget(reaction);
    }
    BarActions& actions = services.actions;
    column.addWidget(row(QStringLiteral("Pet Shop & Settings"), "pawprint", [close, &actions] {
        close();
        actions.openSettings();
    }));
}

void groupContent(QVBoxLayout& column, const ColoredPopup::Close& close, BarServices& services,
                  const Group* group) {
    if (group == nullptr)
        return;
    column.addWidget(heading(qt(group->name)));
    if (group->items.empty()) {
        auto* empty =
            new TextBlock(QStringLiteral("Empty group"), style::font(style::TextStyle::body));
        empty->setTone(TextBlock::Tone::secondary);
        empty->setPadding({10, 10, 10, 10});
        column.addWidget(empty);
        return;
    }
    for (const std::string& item : group->items) {
        const QString title = qt(items::display(services.opening, services.urls, item));
        // The item is copied, so the row keeps its text if the group changes or goes while the
        // popup is open. The running applications are read at the click, not when the row was
        // built.
        column.addWidget(row(title, nullptr, [close, &services, item] {
            close();
            items::openOrActivate(services.opening, services.urls, services.applications,
                                  services.store.running().get(), item);
        }));
    }
}

}  // namespace orvane::bar
