// SPDX-License-Identifier: GPL-3.0-or-later
// The planner from the keyboard alone: every control a Tab stop in reading order, a reminder
// checked off with Tab and Space.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "tests/ui_planner/planner_fixture.h"
#include "tests/ui_style/accessibility_tree.h"
#include "tests/ui_style/focus_chain.h"
#include "tests/ui_style/pictures.h"
#include "ui/planner/planner_controls.h"
#include "ui/planner/planner_rows.h"

namespace orvane {
namespace {

using orvane::testing::fixedGoal;
using orvane::testing::randomGoal;
using orvane::testing::wall;
using testing_support::chainFrom;
using testing_support::described;
using testing_support::render;
using testing_support::tabChain;
using testing_support::unreached;
using testing_support::writePicture;

// Qt gives a widget keyboard focus only while its window is the active one, so a test here calls
// openActive before it uses press or tabTo.
class PlannerKeyboardTest : public testing_support::PlannerTest {
  protected:
    // A goal of each kind and one reminder due this morning.
    PivloScreen& openActive() {
        OrvaneState state;
        const Goal water =
            randomGoal("Drink", 540, 1260, 3, true, {wall("2026-05-04 09:47 +02:00")});
        const Goal pills =
            fixedGoal("Vitamin D", {480, 1200}, true, {wall("2026-05-04 20:00 +02:00")});
        state.goals = {water, pills};
        // The copy keeps a single due time, so front() of what Scheduler::record returns is the
        // reminder for 9:47. The goal itself goes into the state unchanged.
        Goal one = water;
        one.due = {wall("2026-05-04 09:47 +02:00")};
        Occurrence due = Scheduler::record(one).front();
        due.notified = true;
        state.history.push_back(due);
        PivloScreen& shown = open(state);
        shown.activateWindow();
        // Activation arrives through the event loop, so it has to be waited for: until then no
        // widget has focus. ASSERT_TRUE cannot stand here because it returns without a value and
        // this method returns the screen.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
        return shown;
    }

    static void press(Qt::Key key) { testing_support::pressKey(key); }
    static bool tabTo(const std::string& name) { return testing_support::tabTo(name); }
};

using TabCase = testing_support::TabOrderCase;

class PlannerTabOrderTest : public PlannerKeyboardTest,
                            public ::testing::WithParamInterface<TabCase> {};

// The expected orders start at "Preview reminder", so the chain is compared from there, wherever
// focus was at first. The second check catches what the first cannot: a control that Tab skips and
// that the expected list leaves out as well.
TEST_P(PlannerTabOrderTest, TabReachesEveryControlInReadingOrder) {
    PivloScreen& shown = openActive();
    showTab(GetParam().tab);
    const std::vector<QWidget*> chain = tabChain(shown);
    EXPECT_EQ(chainFrom(described(chain), "Preview reminder"), GetParam().order);
    EXPECT_EQ(unreached(shown, chain), std::vector<std::string>{});
}

// The state holds two goals, one of each kind, yet each editor tab expects just one "Delete",
// because a tab lists the goals of its own kind. The Check-offs and History tabs expect the same
// stops: with one unclaimed reminder, both show a single row that can be checked off. A new
// control on a tab must be added here at its place in the reading order.
INSTANTIATE_TEST_SUITE_P(
    Tabs, PlannerTabOrderTest,
    ::testing::Values(TabCase{planner::rollTheDice.data(),
                              {"Preview reminder", "Roll the Dice", "Clock Goblin", "Check-offs +5",
                               "History", "field What is your goal?", "Start", "End", "1 reminders",
                               "Repeat daily", "Delete"}},
                      TabCase{planner::clockGoblin.data(),
                              {"Preview reminder", "Roll the Dice", "Clock Goblin", "Check-offs +5",
                               "History", "field What is your goal?", "field 13:00, 19:00",
                               "Repeat daily", "Delete"}},
                      TabCase{planner::checkOffs.data(),
                              {"Preview reminder", "Roll the Dice", "Clock Goblin", "Check-offs +5",
                               "History", "Reminders", "Check off +5"}},
                      TabCase{planner::history.data(),
                              {"Preview reminder", "Roll the Dice", "Clock Goblin", "Check-offs +5",
                               "History", "Reminders", "Check off +5"}}),
    [](const ::testing::TestParamInfo<TabCase>& info) {
        std::string name = info.param.tab;
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ from each other: "Check-offs +5" becomes "Checkoffs5". The cast is needed because
        // isalnum is undefined for a negative char.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST_F(PlannerKeyboardTest, TabAndSpaceCheckAReminderOff) {
    openActive();
    showTab(planner::checkOffs.data());
    // The reminder was due at 9:47 and the clock stands at noon, so its button is enabled and can
    // take focus. If Tab never gets there, Space would go to some other control, so the test
    // stops.
    ASSERT_TRUE(tabTo("Check off +5"));
    EXPECT_TRUE(writePicture(render(screen()), QStringLiteral("planner-focus-check-off")));
    press(Qt::Key_Space);
    const auto& history = state().history;
    EXPECT_EQ(std::count_if(history.begin(), history.end(),
                            [](const Occurrence& entry) { return entry.claimed; }),
              1);
    // The wallet starts empty, so the five coins show as exactly 500 cents; a second payment for
    // the same key press would show as 1000.
    EXPECT_EQ(state().cents, 500);
}

TEST_F(PlannerKeyboardTest, TheArrowKeysStepTheReminderCount) {
    openActive();
    showTab(planner::rollTheDice.data());
    ASSERT_TRUE(tabTo("1 reminders"));
    press(Qt::Key_Down);
    // The stepper's description contains its count, so reading the focused widget checks two
    // things at once: the value, and that the arrow key did not move focus elsewhere.
    EXPECT_EQ(testing_support::describe(QApplication::focusWidget()), "1 reminders")
        << "nothing below one";
    // From one, two steps up make three. Had the Down before gone to zero, they would end at two.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(testing_support::describe(QApplication::focusWidget()), "3 reminders");
    EXPECT_TRUE(writePicture(render(screen()), QStringLiteral("planner-focus-stepper")));
}

// Every control by its label and role; each goal card and reminder row read as one item.
TEST_F(PlannerKeyboardTest, AReaderHearsEveryControlAndEachRowAsOneItem) {
    using testing_support::Spoken;
    PivloScreen& shown = openActive();
    // The saved time, 9:47 on 4 May, has passed by noon, so the card of this daily goal names a
    // time on the next day.
    const std::string goal = "Drink, Next: May 5, 2026, 9:27 AM, daily";
    // An empty result means that nothing wanted is missing. "Delete" carries the goal's whole text
    // as its third value, which tells a listener which goal the button belongs to.
    EXPECT_EQ(testing_support::missingFrom(testing_support::readTree(shown),
                                           {{"Preview reminder", QAccessible::Button, ""},
                                            {"Roll the Dice", QAccessible::CheckBox, ""},
                                            {"History", QAccessible::CheckBox, ""},
                                            {"Start", QAccessible::SpinBox, ""},
                                            {"End", QAccessible::SpinBox, ""},
                                            {"1 reminders", QAccessible::Client, ""},
                                            {"Repeat daily", QAccessible::CheckBox, ""},
                                            {goal, QAccessible::Grouping, ""},
                                            {"Delete", QAccessible::Button, goal}}),
              std::vector<Spoken>{});

    showTab(planner::checkOffs.data());
    // A row reads the reminder's own time, 9:47 on 4 May, not the goal's next one.
    const std::string row = "Drink, May 4, 2026, 9:47 AM";
    EXPECT_EQ(testing_support::missingFrom(testing_support::readTree(shown),
                                           {{"Reminders", QAccessible::Client, ""},
                                            {row, QAccessible::Grouping, ""},
                                            {"Check off +5", QAccessible::Button, row}}),
              std::vector<Spoken>{});
}

}  // namespace
}  // namespace orvane
