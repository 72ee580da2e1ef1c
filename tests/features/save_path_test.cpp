// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/store.h"
#include "features/commands.h"
#include "features/items.h"
#include "features/pets.h"
#include "features/themes.h"
#include "platform/fake/fake_opening.h"
#include "tests/features/test_store.h"

namespace orvane {
namespace {

// Runs one table of state-changing operations through three situations: a save that succeeds, a
// write that fails, and a store blocked by a file that cannot be decoded. Services carries what an
// operation may need, Operation pairs a name with a callable, and SavePathTest is instantiated
// once for each table entry. The test bodies know nothing of the single operations, so a new entry
// gets all three checks. In return it must change startingState() and save exactly once.
struct Services {
    OrvaneStore& store;
    platform::Opening& opening;
};

struct Operation {
    const char* name;
    std::function<void(Services)> run;
};

// The id is fixed, so repeated calls give equal groups and the deleteGroup entry finds the one
// placed by startingState().
Group savedGroup() {
    Group group;
    group.id = Uuid::parse("6F1C2E3A-0B4D-4C5E-8F70-112233445566").value();
    group.name = "Work";
    group.items = {"/home/tester/Projects"};
    return group;
}

// A state in which every operation below changes something.
OrvaneState startingState() {
    OrvaneState state;
    // Enough for the "buy" entry: the cat costs 3333, which leaves 1667.
    state.cents = 5000;
    state.groups = {savedGroup()};
    // Gives "resetTheme" a colour to clear, and differs from the one "setPanelTheme" writes.
    state.panelColor = ThemeRGB{0, 1, 0};
    return state;
}

// Every operation that changes persisted data, one or more of each family.
const Operation operations[] = {
    {"buy", [](Services s) { pets::buy(s.store, Pet::all[2]); }},
    {"rename", [](Services s) { pets::rename(s.store, Pet::all[0], "Nib"); }},
    {"feed", [](Services s) { pets::feed(s.store); }},
    {"hiddenCommand", [](Services s) { commands::runCommand(s.store, "quietfernharbours"); }},
    {"pin", [](Services s) { items::pin(s.store, s.opening, "/opt/tool.desktop"); }},
    {"unpin", [](Services s) { items::unpin(s.store, s.opening, "/opt/files.desktop"); }},
    {"putGroup",
     [](Services s) {
         Group group;
         group.name = "Play";
         items::putGroup(s.store, group);
     }},
    {"deleteGroup", [](Services s) { items::deleteGroup(s.store, savedGroup().id); }},
    {"setPopupTheme",
     [](Services s) {
         themes::setPopupTheme(s.store, {1, 0, 0});
     }},
    {"setPanelTheme",
     [](Services s) {
         themes::setPanelTheme(s.store, {1, 1, 0});
     }},
    {"setAccentTheme",
     [](Services s) {
         themes::setAccentTheme(s.store, {0, 0, 1});
     }},
    {"resetTheme", [](Services s) { themes::resetTheme(s.store); }},
    {"setIconSize", [](Services s) { themes::setIconSize(s.store, 20); }},
    {"setBarOpacity", [](Services s) { themes::setBarOpacity(s.store, 0.5); }},
    {"setWindowGuard", [](Services s) { themes::setWindowGuard(s.store, false); }},
    {"battery", [](Services s) { themes::battery(s.store, false); }},
    {"edge", [](Services s) { themes::edge(s.store, "Top"); }},
};

class SavePathTest : public testing_support::StoreTest,
                     public testing::WithParamInterface<Operation> {
  protected:
    // Names the same path as the "unpin" entry; startingState() sets no pins of its own.
    SavePathTest() { opening.handlers = {{"inode/directory", "/opt/files.desktop"}}; }

    // Needs start() or startBlocked() first, since store() dereferences a pointer that they fill.
    void run() { GetParam().run({store(), opening}); }

    platform::FakeOpening opening;
};

TEST_P(SavePathTest, ChangesOnlyThroughASuccessfulSave) {
    start(startingState());
    run();
    // Guards the table itself: an operation that changed nothing would pass the failed-write test
    // without proving anything.
    EXPECT_NE(state(), startingState());
    EXPECT_EQ(files.writes, 1);
    EXPECT_EQ(saved(), state());
    EXPECT_EQ(store().error().get(), "");
}

TEST_P(SavePathTest, AFailedWriteLeavesTheStateAsItWas) {
    start(startingState());
    // Comes after start(), so the starting file is in place and only the operation's save fails.
    failWrites();
    run();
    EXPECT_EQ(state(), startingState());
    EXPECT_EQ(saved(), startingState());
    EXPECT_EQ(store().error().get(), "Could not save: the disk is full");
    // Matters for "feed", which must not show a reaction for a snack that was not saved.
    EXPECT_EQ(store().petMessage().get(), "");
}

TEST_P(SavePathTest, ABlockedStoreChangesNothing) {
    startBlocked();
    // A copy, not a reference, so the comparison below would notice if the operation altered the
    // bytes.
    const std::string damaged = files.files.at(saveFile());
    run();
    // A blocked store shows a default state, and the operation must not build on it.
    EXPECT_EQ(state(), OrvaneState{});
    EXPECT_EQ(files.writes, 0);
    EXPECT_EQ(files.files.at(saveFile()), damaged);
    // The read failure stays as the reported error; the refused operation does not replace it.
    EXPECT_EQ(store().error().get(), OrvaneStore::readFailure);
    EXPECT_EQ(store().petMessage().get(), "");
}

// The entry names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Operations, SavePathTest, testing::ValuesIn(operations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
