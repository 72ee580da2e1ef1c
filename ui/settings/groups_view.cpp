// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/groups_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/store.h"
#include "features/items.h"
#include "features/text.h"
#include "features/themes.h"
#include "platform/linux/icons.h"
#include "platform/opening.h"
#include "ui/settings/item_chooser.h"
#include "ui/settings/segmented_picker.h"
#include "ui/settings/settings_look.h"
#include "ui/settings/symbol_button.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_field.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;

// Edits one group at a time and lists the saved groups below the editor. The working copy is
// editing_: the name field, the icon picker and the item actions change it, and it reaches the
// store only when saveGroup() hands it to items::putGroup(). Code that replaces editing_ as a
// whole must call showEditing() afterwards, which brings the widgets in line with it. The cards go
// the other way: showGroups() builds them from the store's state, first in the constructor and
// then from the subscription, and their buttons refer to a group by its id.
constexpr int spacing = 14;
constexpr int editorSpacing = 10;
constexpr int itemIconSide = 18;
constexpr double groupSymbolPoints = 22;

// A new, empty group: fresh id, no name, no items, the folder symbol.
Group emptyGroup() {
    return Group{};
}

}  // namespace

ItemRow::ItemRow(const QIcon& icon, const QString& name, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* picture = new QLabel(this);
    picture->setFixedSize(itemIconSide, itemIconSide);
    // Asks for a pixmap that matches the screen's scale: at a ratio of 2, the side of 18 means 36
    // device pixels.
    picture->setPixmap(icon.pixmap(QSize(itemIconSide, itemIconSide), devicePixelRatioF()));
    row->addWidget(picture, 0, Qt::AlignVCenter);
    name_ = new TextLabel(name, style::font(TextStyle::body), Tone::primary, this);
    row->addWidget(name_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    remove_ = new SymbolButton("minus.circle", 17, true, this);
    // The button shows only a symbol, so its accessible name includes the item, which tells the
    // rows apart for a screen reader.
    remove_->setAccessibleName(QStringLiteral("Remove ") + name);
    row->addWidget(remove_, 0, Qt::AlignVCenter);
}

// The card is a snapshot: it copies what it shows and does not follow later changes, for which
// showGroups() builds a new card. Its two buttons do nothing until GroupsView connects them.
SavedGroupCard::SavedGroupCard(const Group& group, QWidget* parent) : Glass(parent), id_(group.id) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* symbol = new SymbolLabel(group.symbol, groupSymbolPoints, this);
    symbol->setColor(violet());
    symbol->setFrame(QSizeF(30, 30));
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    name_ = new TextLabel(QString::fromStdString(group.name), style::font(TextStyle::headline),
                          Tone::primary, this);
    lines->addWidget(name_);
    count_ = new TextLabel(QString::number(group.items.size()) + QStringLiteral(" items"),
                           style::font(TextStyle::body), Tone::secondary, this);
    // A group called Work with 3 items is announced as "Work, 3 items".
    setAccessibleName(name_->text() + QStringLiteral(", ") + count_->text());
    lines->addWidget(count_);
    row->addLayout(lines);
    row->addStretch(1);
    edit_ = new PushButton(QStringLiteral("Edit"), ButtonLook::standard, this);
    row->addWidget(edit_, 0, Qt::AlignVCenter);
    delete_ = new settings::DestructiveButton(QStringLiteral("Delete"), this);
    row->addWidget(delete_, 0, Qt::AlignVCenter);
    column()->addLayout(row);
}

GroupsView::GroupsView(OrvaneStore& store, SettingsServices services, QWidget* parent)
    : QWidget(parent), store_(store), services_(std::move(services)), editing_(emptyGroup()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* editor = new Glass(this);
    QVBoxLayout* rows = editor->column();
    rows->setSpacing(editorSpacing);
    rows->addWidget(new TextLabel(QStringLiteral("Group editor"),
                                  style::font(TextStyle::title2, QFont::Bold), Tone::primary,
                                  editor));

    name_ = new TextField(QStringLiteral("Group name"), editor);
    // updateButtons() uses save_, website_ and addWebsite_, which are created further down, so the
    // text must not change before they exist. The first showEditing() therefore has to stay below
    // them.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        editing_.name = text.toStdString();
        updateButtons();
    });
    rows->addWidget(name_);

    // A segment that shows a symbol still has words for a screen reader.
    constexpr std::array<const char*, iconChoices.size()> iconWords = {"Folder", "Star", "Heart",
                                                                       "Grid"};
    std::vector<Segment> icons;
    // Choices and words are paired by index. A new choice without a word would still compile, as
    // the array fills up with null pointers, and its segment would get an empty name.
    for (std::size_t i = 0; i < iconChoices.size(); ++i)
        icons.push_back({QString::fromLatin1(iconChoices[i]), QString::fromLatin1(iconWords[i]),
                         iconChoices[i]});
    icon_ = new SegmentedPicker(QStringLiteral("Icon"), std::move(icons),
                                SegmentedPicker::Placement::afterLabel, editor);
    // The picked value is the symbol's own name, so the same string is stored in the group and
    // marks the selected segment.
    connect(icon_, &SegmentedPicker::picked, this, [this](const QString& symbol) {
        editing_.symbol = symbol.toStdString();
        icon_->setSelected(symbol);
    });
    rows->addWidget(icon_);

    itemsBox_ = new QWidget(editor);
    itemsColumn_ = new QVBoxLayout(itemsBox_);
    itemsColumn_->setContentsMargins(0, 0, 0, 0);
    itemsColumn_->setSpacing(editorSpacing);
    rows->addWidget(itemsBox_);

    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    addItems_ = new PushButton(QStringLiteral("Add apps or folders"), ButtonLook::standard, editor);
    connect(addItems_, &QPushButton::clicked, this, &GroupsView::chooseItems);
    addRow->addWidget(addItems_);
    website_ = new TextField(QStringLiteral("https://website"), editor);
    connect(website_, &QLineEdit::textChanged, this, &GroupsView::updateButtons);
    // Return acts like the button, and only while the button is enabled.
    connect(website_, &QLineEdit::returnPressed, this, [this] {
        if (addWebsite_->isEnabled())
            addWebsite();
    });
    addRow->addWidget(website_, 1);
    addWebsite_ = new PushButton(QStringLiteral("Add website"), ButtonLook::standard, editor);
    connect(addWebsite_, &QPushButton::clicked, this, &GroupsView::addWebsite);
    addRow->addWidget(addWebsite_);
    rows->addLayout(addRow);

    auto* saveRow = new QHBoxLayout;
    saveRow->setSpacing(8);
    save_ = new PushButton(QStringLiteral("Save group"), ButtonLook::prominent, editor);
    connect(save_, &QPushButton::clicked, this, &GroupsView::saveGroup);
    saveRow->addWidget(save_);
    newGroup_ = new PushButton(QStringLiteral("New group"), ButtonLook::standard, editor);
    connect(newGroup_, &QPushButton::clicked, this, &GroupsView::newGroup);
    saveRow->addWidget(newGroup_);
    saveRow->addStretch(1);
    rows->addLayout(saveRow);
    column->addWidget(editor);

    groupsColumn_ = new QVBoxLayout;
    groupsColumn_->setSpacing(spacing);
    column->addLayout(groupsColumn_);

    showEditing();
    showGroups(store_.state()->groups);
    state_ = store_.state().subscribe([this](const OrvaneState& state) {
        showGroups(state.groups);
        save_->setTint(style::qColor(themes::accentTheme(state)),
                       style::textColor(themes::accentTheme(state)));
    });
    // The subscription sets the tint when it is notified; this sets it for the accent in force
    // now.
    save_->setTint(style::qColor(themes::accentTheme(store_.state().get())),
                   style::textColor(themes::accentTheme(store_.state().get())));
}

GroupsView::~GroupsView() = default;

QString GroupsView::website() const {
    return website_->text();
}

// Appends the new paths in their given order and skips those the group already holds. Each path is
// added before the next is compared, so repeats within the list are dropped too: a, b, a given to
// a group that holds b adds a single a. The comparison is by exact text, so two spellings of one
// path count as two items. The rows are rebuilt once at the end, and not at all if nothing was
// added.
void GroupsView::addPaths(const QStringList& paths) {
    bool added = false;
    for (const QString& path : paths) {
        const std::string item = path.toStdString();
        if (std::find(editing_.items.begin(), editing_.items.end(), item) != editing_.items.end())
            continue;
        editing_.items.push_back(item);
        added = true;
    }
    if (added)
        showItems();
}

void GroupsView::addWebsite() {
    // Exactly as typed: a space before the address makes it no address.
    const std::string text = website_->text().toStdString();
    // Text that is no address stays in the field, where it can be corrected. An address the group
    // already has stays there as well.
    if (!items::isWebsite(services_.urls, text))
        return;
    if (std::find(editing_.items.begin(), editing_.items.end(), text) != editing_.items.end())
        return;
    editing_.items.push_back(text);
    // Clearing the field emits textChanged, which disables the add button through updateButtons().
    website_->clear();
    showItems();
}

// The index counts positions in editing_.items as the current rows show them; one past the end is
// ignored. Removing index 1 from a, b, c leaves a, c, and the rebuilt row for c then carries index
// 1.
void GroupsView::removeItem(std::size_t index) {
    if (index >= editing_.items.size())
        return;
    editing_.items.erase(editing_.items.begin() + static_cast<std::ptrdiff_t>(index));
    showItems();
}

void GroupsView::saveGroup() {
    // The button is disabled for a blank name, but the method is public to its callers' use of it
    // and keeps the rule itself.
    if (text::isBlank(editing_.name))
        return;
    // The group must be handed over before the next line replaces the working copy. The editor
    // then starts on a new group.
    items::putGroup(store_, editing_);
    editing_ = emptyGroup();
    showEditing();
}

// Replaces the working copy outright, so changes that were not saved are dropped.
void GroupsView::newGroup() {
    editing_ = emptyGroup();
    showEditing();
}

// Takes a copy, so the saved group stays as it is while the editor changes. The copy keeps its id,
// and unsaved work on the previous group is dropped.
void GroupsView::edit(const Group& group) {
    editing_ = group;
    showEditing();
}

ItemChooser* GroupsView::chooser() const {
    return chooser_;
}

void GroupsView::chooseItems() {
    // A chooser that is already open is brought to the front, so there are never two for this
    // view.
    if (chooser_) {
        chooser_->raise();
        chooser_->activateWindow();
        return;
    }
    chooser_ = new ItemChooser(window());
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    // The paths are read here, while the dialog still exists, because it deletes itself on
    // closing. Only acceptance is connected, so a cancelled chooser adds nothing.
    connect(chooser_, &QDialog::accepted, this, [this] {
        if (chooser_)
            addPaths(chooser_->chosen());
    });
    chooser_->open();
}

void GroupsView::showEditing() {
    // The name field's own signal brings the text back into editing_, unchanged.
    const QString name = QString::fromStdString(editing_.name);
    // Setting a text moves the cursor to the end and clears the undo history, so an equal name is
    // left alone.
    if (name_->text() != name)
        name_->setText(name);
    icon_->setSelected(QString::fromStdString(editing_.symbol));
    showItems();
    // Needed even though textChanged leads here too: when the name did not differ, there was no
    // signal.
    updateButtons();
}

QIcon GroupsView::iconFor(const std::string& item) const {
    // A website takes the icon of the application that handles web addresses, or a general browser
    // icon when none is found. Every other item is looked up as a path.
    if (items::isWebsite(services_.urls, item)) {
        if (const auto browser =
                services_.opening.defaultHandler(std::string(items::browserHandlerType)))
            return services_.icons.forEntry(*browser);
        return services_.icons.named("web-browser");
    }
    return services_.icons.forPath(item);
}

void GroupsView::showItems() {
    // The row whose button removed an item is still running its click: rows go later.
    for (ItemRow* row : itemRows_) {
        // Deletion waits for the event loop, so the old row leaves the layout and is hidden now;
        // otherwise it could still show beside the new ones.
        itemsColumn_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    itemRows_.clear();
    for (std::size_t i = 0; i < editing_.items.size(); ++i) {
        const std::string& item = editing_.items[i];
        auto* row = new ItemRow(
            iconFor(item),
            QString::fromStdString(items::display(services_.opening, services_.urls, item)),
            itemsBox_);
        // The captured index holds only for this build of the list. Each change to editing_.items
        // must therefore be followed by showItems(), or a button would remove the wrong item.
        connect(row->removeButton(), &QAbstractButton::clicked, this, [this, i] { removeItem(i); });
        itemsColumn_->addWidget(row);
        itemRows_.push_back(row);
    }
    // With no items the box is hidden, so the layout keeps no gap for it.
    itemsBox_->setVisible(!itemRows_.empty());
    // New rows join the end of the Tab order; they belong between the icon and the add buttons.
    QWidget* previous = icon_->segment(icon_->count() - 1);
    for (ItemRow* row : itemRows_) {
        // Chains each button to the one before it: with two rows the order is last icon segment,
        // first remove button, second remove button.
        setTabOrder(previous, row->removeButton());
        previous = row->removeButton();
    }
}

void GroupsView::showGroups(const std::vector<Group>& groups) {
    // The store also reports changes that leave the groups alone, such as a new accent. The cards
    // then stay, and with them the keyboard focus.
    if (groups == shownGroups_ && savedCards_.size() == groups.size())
        return;
    shownGroups_ = groups;
    for (SavedGroupCard* card : savedCards_) {
        groupsColumn_->removeWidget(card);
        card->hide();
        // A card's own Delete button can lead here through the store while its click is still
        // being handled, so the card must outlive this call.
        card->deleteLater();
    }
    savedCards_.clear();
    for (const Group& group : groups) {
        auto* card = new SavedGroupCard(group, this);
        // The id is copied into the handler and looked up at the click, so the editor gets the
        // group as it is stored then. If the group is gone, nothing happens.
        connect(card->editButton(), &QPushButton::clicked, this, [this, id = group.id] {
            const auto& saved = store_.state()->groups;
            const auto found = std::find_if(saved.begin(), saved.end(),
                                            [&](const Group& g) { return g.id == id; });
            if (found != saved.end())
                edit(*found);
        });
        connect(card->deleteButton(), &QPushButton::clicked, this,
                [this, id = group.id] { items::deleteGroup(store_, id); });
        groupsColumn_->addWidget(card);
        savedCards_.push_back(card);
    }
}

// The website button asks only for some text; whether that is an address is decided in
// addWebsite(), when it is used.
void GroupsView::updateButtons() {
    save_->setEnabled(!text::isBlank(editing_.name));
    addWebsite_->setEnabled(!website_->text().isEmpty());
}

}  // namespace orvane
