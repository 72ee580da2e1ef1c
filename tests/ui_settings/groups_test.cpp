// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "features/items.h"
#include "tests/ui_settings/settings_fixture.h"
#include "ui/settings/groups_view.h"
#include "ui/settings/item_chooser.h"
#include "ui/settings/segmented_picker.h"
#include "ui/settings/symbol_button.h"
#include "ui/style/text_field.h"

namespace orvane {
namespace {

using testing_support::SettingsTest;

// Builds a group for a starting state. Id and symbol keep what a default Group gets, so tests that
// follow a group read its id back from the state they built.
Group named(const std::string& name, std::vector<std::string> items = {}) {
    Group group;
    group.name = name;
    group.items = std::move(items);
    return group;
}

// Keeps the order of the groups, so comparing the result checks their places as well as their
// names.
std::vector<std::string> names(const std::vector<Group>& groups) {
    std::vector<std::string> shown;
    for (const Group& group : groups)
        shown.push_back(group.name);
    return shown;
}

// Fixture for the Groups tab, which open() without an argument lands on here. Three things are
// kept apart: editing(), the working copy in the editor; state(), the groups in the store; and
// saved(), what was written. Adding or removing items touches only the working copy, Save Group
// moves it into the store, and the saved cards show the stored groups.
class GroupsTest : public SettingsTest {
  protected:
    // The tab has to be open. ADD_FAILURE names the reason but does not leave the method.
    GroupsView& groups() {
        if (!screen().groupsView())
            ADD_FAILURE() << "the Groups tab is not shown";
        return *screen().groupsView();
    }

    // Read from the labels on screen instead of the store, so a card list that was not refreshed
    // shows up.
    std::vector<std::string> cardNames() {
        std::vector<std::string> shown;
        for (const SavedGroupCard* card : groups().savedCards())
            shown.push_back(card->nameLabel()->text().toStdString());
        return shown;
    }

    // Sends key presses, so the view sees the edit as it would from a user. The old text is
    // selected and deleted first, because keyClicks adds to what is there.
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
};

// One address as typed into the field, and whether it should end up in the working copy.
struct WebsiteCase {
    const char* typed;
    bool added;
};

class WebsiteTest : public GroupsTest, public ::testing::WithParamInterface<WebsiteCase> {};

// Each address meets a working copy that already holds one website, so a successful add gives two
// items and a refused one leaves a single item. What stays in the field tells the user which it
// was: cleared after an add, kept for correction after a refusal.
TEST_P(WebsiteTest, OnlyHttpAndHttpsAddressesWithAHostAreAdded) {
    start();
    open();
    GroupsView& view = groups();
    view.addPaths({QStringLiteral("https://example.com")});  // already present
    const QString typed = QString::fromUtf8(GetParam().typed);
    view.websiteField()->setText(typed);
    // The button is enabled for bad addresses as well; the address is judged on the click.
    ASSERT_TRUE(view.addWebsiteButton()->isEnabled());
    click(view.addWebsiteButton());
    if (GetParam().added) {
        ASSERT_EQ(view.editing().items.size(), 2u);
        EXPECT_EQ(view.editing().items.back(), typed.toStdString()) << "kept exactly as typed";
        EXPECT_TRUE(view.website().isEmpty());
    } else {
        EXPECT_EQ(view.editing().items.size(), 1u);
        EXPECT_EQ(view.website(), typed) << "the text stays in the field";
    }
    // Nothing reaches the store before the group is saved, even when the website was accepted.
    EXPECT_TRUE(state().groups.empty()) << "adding changes only the working copy";
}

// The refusals cover a missing scheme, upper-case schemes, an exact duplicate, a missing host and
// another protocol. The accepted ones show that a port and a host without a dot are fine, that
// upper case in the host is kept, and that a trailing slash makes a text different from the one
// already present.
INSTANTIATE_TEST_SUITE_P(Addresses, WebsiteTest,
                         ::testing::Values(WebsiteCase{"example.com", false},
                                           WebsiteCase{"HTTPS://example.com", false},
                                           WebsiteCase{"Https://example.com", false},
                                           WebsiteCase{"https://example.com", false},
                                           WebsiteCase{"https:", false},
                                           WebsiteCase{"ftp://example.com", false},
                                           WebsiteCase{"https://Example.com/a?b=1", true},
                                           WebsiteCase{"http://localhost:8080", true},
                                           WebsiteCase{"https://example.com/", true}));

TEST_F(GroupsTest, AddWebsiteIsDisabledOnlyWhileTheFieldIsEmpty) {
    start();
    open();
    GroupsView& view = groups();
    EXPECT_FALSE(view.addWebsiteButton()->isEnabled());
    type(view.websiteField(), QStringLiteral(" "));
    EXPECT_TRUE(view.addWebsiteButton()->isEnabled()) << "no trimming: a space enables it";
    click(view.addWebsiteButton());
    // The space enabled the button, but it is not an address, so the click adds nothing.
    EXPECT_TRUE(view.editing().items.empty());
    type(view.websiteField(), QStringLiteral("https://debian.org"));
    // Return in the field does the same as the button.
    QTest::keyClick(view.websiteField(), Qt::Key_Return);
    EXPECT_EQ(view.editing().items, std::vector<std::string>{"https://debian.org"});
    // A successful add empties the field, and that disables the button again.
    EXPECT_FALSE(view.addWebsiteButton()->isEnabled());
    ASSERT_EQ(view.itemRows().size(), 1u);
    // The row shows the address without its scheme, while the item keeps the full text.
    EXPECT_EQ(view.itemRows()[0]->nameLabel()->text(), QStringLiteral("debian.org"));
}

// Duplicates are dropped both within one call and across calls. Five paths go in and three stay,
// in the order they were first seen. Paths are compared as text and not resolved, so a trailing
// slash counts as a difference.
TEST_F(GroupsTest, TheSameFolderTwiceGivesOneItem) {
    start();
    open();
    GroupsView& view = groups();
    view.addPaths({QStringLiteral("/srv/music"), QStringLiteral("/srv/music"),
                   QStringLiteral("/usr/share/applications/xterm.desktop")});
    view.addPaths({QStringLiteral("/srv/music")});
    view.addPaths({QStringLiteral("/srv/music/")});  // another text, another item
    EXPECT_EQ(view.editing().items,
              (std::vector<std::string>{"/srv/music", "/usr/share/applications/xterm.desktop",
                                        "/srv/music/"}));
    EXPECT_EQ(view.itemRows().size(), 3u);
}

TEST_F(GroupsTest, ItemRowsShowDisplayNamesAndRemoveTheirOwnEntry) {
    start();
    // Supplies the display name for this path before the view opens. The folders have no entry and
    // show the last part of their path instead.
    opening.names["/usr/share/applications/xterm.desktop"] = "XTerm";
    open();
    GroupsView& view = groups();
    view.addPaths({QStringLiteral("/srv/music"),
                   QStringLiteral("/usr/share/applications/xterm.desktop"),
                   QStringLiteral("/srv/films")});
    ASSERT_EQ(view.itemRows().size(), 3u);
    EXPECT_EQ(view.itemRows()[0]->nameLabel()->text(), QStringLiteral("music"));
    EXPECT_EQ(view.itemRows()[1]->nameLabel()->text(), QStringLiteral("XTerm"));
    EXPECT_EQ(view.itemRows()[1]->removeButton()->symbol(), "minus.circle");
    EXPECT_TRUE(view.itemRows()[1]->removeButton()->destructive());

    // The middle row is removed on purpose: a row that removed the first or last entry instead of
    // its own would leave a different list.
    click(view.itemRows()[1]->removeButton());
    EXPECT_EQ(view.editing().items, (std::vector<std::string>{"/srv/music", "/srv/films"}));
    // The rows are fetched again after the removal, and the last one has moved up to index 1.
    ASSERT_EQ(view.itemRows().size(), 2u);
    EXPECT_EQ(view.itemRows()[1]->nameLabel()->text(), QStringLiteral("films"));
}

TEST_F(GroupsTest, ABlankNameDisablesSaveGroup) {
    start();
    open();
    GroupsView& view = groups();
    EXPECT_FALSE(view.saveButton()->isEnabled());
    for (const QString& blank : {QStringLiteral("   "), QStringLiteral(" \t ")}) {
        type(view.nameField(), blank);
        EXPECT_FALSE(view.saveButton()->isEnabled()) << blank.toStdString();
    }
    // Called directly, past the disabled button, so the refusal has to hold in saveGroup() too.
    view.saveGroup();
    EXPECT_EQ(files.writes, 0) << "a blank group is never sent";
    // Blanks matter only for deciding whether a name is empty. A name with other characters passes
    // and keeps its outer spaces.
    type(view.nameField(), QStringLiteral(" Work "));
    EXPECT_TRUE(view.saveButton()->isEnabled());
    click(view.saveButton());
    ASSERT_EQ(saved().groups.size(), 1u);
    EXPECT_EQ(saved().groups[0].name, " Work ") << "stored untrimmed";
}

TEST_F(GroupsTest, SavingStoresTheGroupAndStartsANewOne) {
    start();
    open();
    GroupsView& view = groups();
    // The working copy has its id before it is saved. It is noted here because saving replaces the
    // working copy.
    const Uuid first = view.editing().id;
    type(view.nameField(), QStringLiteral("Media"));
    // Segment 2 is the heart. Segment 0 is the folder, which a new group starts with, as the
    // checks after saving show.
    click(view.iconPicker()->segment(2));
    EXPECT_EQ(view.editing().symbol, "heart.fill");
    view.addPaths({QStringLiteral("/srv/music")});
    view.websiteField()->setText(QStringLiteral("https://radio.example"));
    click(view.addWebsiteButton());
    click(view.saveButton());

    // Kept in a local because stored refers into its list of groups.
    const OrvaneState file = saved();
    ASSERT_EQ(file.groups.size(), 1u);
    const Group& stored = file.groups[0];
    EXPECT_EQ(stored.id, first);
    EXPECT_EQ(stored.name, "Media");
    EXPECT_EQ(stored.symbol, "heart.fill");
    EXPECT_EQ(stored.items, (std::vector<std::string>{"/srv/music", "https://radio.example"}));

    // If the next group kept the old id, saving it would replace this group, since a save with a
    // known id overwrites in place.
    EXPECT_NE(view.editing().id, first) << "a fresh id for the next group";
    EXPECT_TRUE(view.editing().name.empty());
    EXPECT_TRUE(view.editing().items.empty());
    EXPECT_EQ(view.editing().symbol, "folder.fill");
    EXPECT_TRUE(view.nameField()->text().isEmpty());
    EXPECT_TRUE(view.iconPicker()->segment(0)->isChecked());
    EXPECT_TRUE(view.itemRows().empty());

    ASSERT_EQ(view.savedCards().size(), 1u);
    EXPECT_EQ(view.savedCards()[0]->nameLabel()->text(), QStringLiteral("Media"));
    EXPECT_EQ(view.savedCards()[0]->countLabel()->text(), QStringLiteral("2 items"));
}

TEST_F(GroupsTest, SavedCardsCountTheirItems) {
    // This local hides the fixture's saved() for the rest of the test; the stored groups are
    // reached through the cards.
    OrvaneState saved;
    saved.groups = {named("One", {"/a"}), named("None"), named("Three", {"/a", "/b", "/c"})};
    start(saved);
    open();
    ASSERT_EQ(groups().savedCards().size(), 3u);
    // The count is followed by the same word for any number, so a single item reads 1 items.
    EXPECT_EQ(groups().savedCards()[0]->countLabel()->text(), QStringLiteral("1 items"));
    EXPECT_EQ(groups().savedCards()[1]->countLabel()->text(), QStringLiteral("0 items"));
    EXPECT_EQ(groups().savedCards()[2]->countLabel()->text(), QStringLiteral("3 items"));
    EXPECT_EQ(groups().savedCards()[2]->editButton()->text(), QStringLiteral("Edit"));
    EXPECT_EQ(groups().savedCards()[2]->deleteButton()->text(), QStringLiteral("Delete"));
}

// The middle of three groups is edited, so a save that removed the group and appended it again
// would show as a changed order. The group is found by its id, which survives the new name.
TEST_F(GroupsTest, EditingAndSavingKeepsTheGroupsPlace) {
    OrvaneState three;
    three.groups = {named("First"), named("Second", {"/srv"}), named("Third")};
    start(three);
    open();
    // Edit loads the group into the editor with its id, name and items; the saved group stays as
    // it is until Save Group.
    click(groups().savedCards()[1]->editButton());
    EXPECT_EQ(groups().editing().id, three.groups[1].id);
    EXPECT_EQ(groups().nameField()->text(), QStringLiteral("Second"));
    ASSERT_EQ(groups().itemRows().size(), 1u);

    type(groups().nameField(), QStringLiteral("Renamed"));
    click(groups().saveButton());
    EXPECT_EQ(names(saved().groups), (std::vector<std::string>{"First", "Renamed", "Third"}));
    EXPECT_EQ(saved().groups[1].id, three.groups[1].id);
    EXPECT_EQ(cardNames(), (std::vector<std::string>{"First", "Renamed", "Third"}));
}

TEST_F(GroupsTest, NewGroupBeforeSavingDiscardsTheChange) {
    OrvaneState one;
    one.groups = {named("Kept")};
    start(one);
    open();
    click(groups().savedCards()[0]->editButton());
    type(groups().nameField(), QStringLiteral("Changed"));
    // New Group replaces the working copy, id included, so the typed name is gone and a later save
    // cannot reach the old group.
    click(groups().newGroupButton());
    EXPECT_NE(groups().editing().id, one.groups[0].id);
    EXPECT_TRUE(groups().nameField()->text().isEmpty());
    EXPECT_EQ(names(state().groups), std::vector<std::string>{"Kept"});
}

// Deleting removes the stored group but leaves the working copy alone. When that copy is saved,
// its id is no longer in the list, so it is appended: First moves from the front to the end.
TEST_F(GroupsTest, DeletingTheGroupInTheEditorAndSavingBringsItBackAtTheEnd) {
    OrvaneState three;
    three.groups = {named("First"), named("Second"), named("Third")};
    start(three);
    open();
    click(groups().savedCards()[0]->editButton());
    // Index 0 is still First, because loading a group into the editor does not change the list of
    // cards.
    click(groups().savedCards()[0]->deleteButton());
    EXPECT_EQ(names(saved().groups), (std::vector<std::string>{"Second", "Third"}));
    EXPECT_EQ(cardNames(), (std::vector<std::string>{"Second", "Third"}));
    EXPECT_EQ(groups().editing().name, "First") << "the editor keeps it";

    click(groups().saveButton());
    EXPECT_EQ(names(saved().groups), (std::vector<std::string>{"Second", "Third", "First"}));
    // The same id as before the deletion, so it is the old group returning and not a new one under
    // its name.
    EXPECT_EQ(saved().groups[2].id, three.groups[0].id);
    EXPECT_EQ(cardNames(), (std::vector<std::string>{"Second", "Third", "First"}));
}

TEST_F(GroupsTest, FileChooserTakesFilesAndFoldersTogetherStartingAtTheApplications) {
    start();
    open();
    click(groups().addItemsButton());
    ItemChooser* chooser = groups().chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFiles);
    // Qt's own dialog is required here: the test types into the line edit found inside it, which a
    // native dialog would not offer.
    EXPECT_TRUE(chooser->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(chooser->directory().absolutePath(), QStringLiteral("/usr/share/applications"));

    // Holds one folder and one file to choose from, and is deleted with its contents when the test
    // ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Music")));
    QFile note(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    chooser->setDirectory(folder.path());
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // A folder, a file and the folder again, chosen at once.
    name->setText(QStringLiteral("\"Music\" \"notes.txt\" \"Music\""));
    // Accepting resolves the quoted names against the dialog's directory. Three names were given,
    // but the repeated folder adds one item only.
    chooser->accept();
    QApplication::processEvents();

    std::vector<std::string> items = groups().editing().items;
    // Sorted because the order in which the dialog returns its selection is not what is tested.
    // Upper case sorts first, so Music comes before notes.txt.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{folder.filePath("Music").toStdString(),
                                               folder.filePath("notes.txt").toStdString()}));
    EXPECT_EQ(groups().chooser(), nullptr) << "the chooser closes";
}

// Cancelling must leave the working copy empty, even though the chooser opens in a directory that
// may hold selectable entries.
TEST_F(GroupsTest, ACancelledChooserAddsNothing) {
    start();
    open();
    click(groups().addItemsButton());
    ASSERT_NE(groups().chooser(), nullptr);
    groups().chooser()->reject();
    QApplication::processEvents();
    EXPECT_TRUE(groups().editing().items.empty());
}

TEST_F(GroupsTest, ADesktopEntryChosenAddsTheApplication) {
    start();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString entry = folder.filePath(QStringLiteral("org.example.Editor.desktop"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal entry, so the chooser has an existing file to accept.
    file.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n");
    file.close();
    // The display name is keyed by the full path, so it can be set only once the temporary folder
    // exists; it is in place before the view opens.
    opening.names[entry.toStdString()] = "Editor";
    open();
    click(groups().addItemsButton());
    ItemChooser* chooser = groups().chooser();
    ASSERT_NE(chooser, nullptr);
    chooser->setDirectory(folder.path());
    chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QStringLiteral("org.example.Editor.desktop"));
    chooser->accept();
    QApplication::processEvents();
    // The item is the path of the desktop entry itself, not the command inside it. Only the row
    // translates it into the application's name.
    EXPECT_EQ(groups().editing().items, std::vector<std::string>{entry.toStdString()});
    ASSERT_EQ(groups().itemRows().size(), 1u);
    EXPECT_EQ(groups().itemRows()[0]->nameLabel()->text(), QStringLiteral("Editor"));
}

}  // namespace
}  // namespace orvane
