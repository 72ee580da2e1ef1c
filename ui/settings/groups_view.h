// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "core/observable.h"
#include "core/records.h"
#include "ui/settings/settings_services.h"
#include "ui/style/glass.h"
#include "ui/style/push_button.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class ItemChooser;

class OrvaneStore;
class SegmentedPicker;
class SymbolButton;
class TextField;

// One item of the group being edited: its icon, its name and the button that removes it.
class ItemRow : public QWidget {
    Q_OBJECT

  public:
    ItemRow(const QIcon& icon, const QString& name, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return name_; }
    SymbolButton* removeButton() const { return remove_; }

  private:
    QLabel* name_;
    SymbolButton* remove_;
};

// A saved group: its symbol, name and number of items, with "Edit" and "Delete".
class SavedGroupCard : public Glass {
    Q_OBJECT

  public:
    explicit SavedGroupCard(const Group& group, QWidget* parent = nullptr);

    const Uuid& id() const { return id_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }

  private:
    Uuid id_;
    QLabel* name_;
    QLabel* count_;
    QPushButton* edit_;
    QPushButton* delete_;
};

// The "Groups" tab: the editor of one group, a working copy the store sees only when it is
// saved, and a card for each saved group. A new view starts with a new, empty group.
class GroupsView : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::array<const char*, 4> iconChoices = {
        "folder.fill", "star.fill", "heart.fill", "square.grid.2x2.fill"};

    GroupsView(OrvaneStore& store, SettingsServices services, QWidget* parent = nullptr);
    ~GroupsView() override;

    const Group& editing() const { return editing_; }
    QString website() const;

    // Appends each path the group does not hold yet, in order; repeats are skipped, also within
    // one choice.
    void addPaths(const QStringList& paths);
    // Adds the website field's text when it is an http or https address with a host that the
    // group does not hold yet, and then empties the field; otherwise the text stays.
    void addWebsite();
    void removeItem(std::size_t index);
    // Stores the group (a blank name is never sent) and starts a new one.
    void saveGroup();
    void newGroup();
    void edit(const Group& group);

    // Opens the file chooser; what it returns is added once it is accepted.
    void chooseItems();
    ItemChooser* chooser() const;

    TextField* nameField() const { return name_; }
    SegmentedPicker* iconPicker() const { return icon_; }
    TextField* websiteField() const { return website_; }
    QPushButton* addItemsButton() const { return addItems_; }
    QPushButton* addWebsiteButton() const { return addWebsite_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* newGroupButton() const { return newGroup_; }
    const std::vector<ItemRow*>& itemRows() const { return itemRows_; }
    const std::vector<SavedGroupCard*>& savedCards() const { return savedCards_; }

  private:
    void showEditing();
    void showItems();
    void showGroups(const std::vector<Group>& groups);
    void updateButtons();
    QIcon iconFor(const std::string& item) const;

    OrvaneStore& store_;
    SettingsServices services_;
    Group editing_;

    TextField* name_;
    SegmentedPicker* icon_;
    QWidget* itemsBox_;
    QVBoxLayout* itemsColumn_;
    TextField* website_;
    QPushButton* addItems_;
    QPushButton* addWebsite_;
    PushButton* save_;
    QPushButton* newGroup_;
    QVBoxLayout* groupsColumn_;
    std::vector<ItemRow*> itemRows_;
    std::vector<SavedGroupCard*> savedCards_;
    std::vector<Group> shownGroups_;
    QPointer<ItemChooser> chooser_;
    Subscription state_;
};

}  // namespace orvane
