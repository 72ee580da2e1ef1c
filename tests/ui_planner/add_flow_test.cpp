// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimeEdit>

#include "core/scheduler.h"
#include "features/exact_times.h"
#include "tests/ui_planner/planner_fixture.h"
#include "ui/planner/planner_controls.h"

namespace orvane {
namespace {

using orvane::testing::fixedGoal;
using orvane::testing::wall;
using testing_support::PlannerTest;

// The expected texts come from the functions and constants the program itself uses. A reworded
// message leaves these tests passing; what they check is which error appears.
const std::string invalidText(describe(ScheduleError::invalid));
const std::string collisionText(describe(ScheduleError::collision));
const QString formatError = QString::fromLatin1(exact_times::formatError);

// Adds nothing to the fixture; it gives these tests a suite name of their own and the
// parameterised suite below a base.
class AddFlowTest : public PlannerTest {};

TEST_F(AddFlowTest, StartsWithTheShellsValuesAndTheButtonDisabled) {
    open();
    EXPECT_EQ(screen().tab(), "Roll the Dice");
    EXPECT_EQ(editor().heading()->text(), "Let the dice choose when");
    EXPECT_EQ(editor().titleField()->text(), "");
    EXPECT_EQ(editor().titleField()->placeholderText(), "What is your goal?");
    EXPECT_EQ(editor().startPicker()->time(), QTime(13, 0));
    EXPECT_EQ(editor().endPicker()->time(), QTime(22, 0));
    EXPECT_EQ(editor().countStepper()->value(), 1);
    // The label keeps the plural even for one.
    EXPECT_EQ(editor().countStepper()->text(), "1 reminders");
    EXPECT_EQ(editor().exactField()->text(), "13:00, 19:00");
    EXPECT_FALSE(editor().dailySwitch()->isChecked());
    EXPECT_FALSE(editor().addButton()->isEnabled());
    // isVisible() is true only when the widget and all its parents are shown, while isHidden()
    // tells whether the widget itself is hidden. The exact field has its text already, though its
    // row is not on view.
    EXPECT_TRUE(editor().timeRow()->isVisible());
    EXPECT_FALSE(editor().exactRow()->isVisible());
    EXPECT_TRUE(screen().errorLine()->isHidden());
}

TEST_F(AddFlowTest, TheButtonWaitsForAVisibleCharacter) {
    open();
    QPushButton* add = editor().addButton();
    for (const QString& blank :
         {QStringLiteral("   "), QStringLiteral("\t"), QStringLiteral("\u3000\u00A0"), QString()}) {
        retype(*editor().titleField(), blank);
        EXPECT_FALSE(add->isEnabled()) << blank.toStdString();
        clickAdd();
        EXPECT_TRUE(state().goals.empty());
        EXPECT_EQ(store().error().get(), "") << "a disabled button does nothing";
    }
    // One visible character is enough, whatever spaces surround it.
    retype(*editor().titleField(), QStringLiteral("  x "));
    EXPECT_TRUE(add->isEnabled());
}

TEST_F(AddFlowTest, AddsARandomGoalFromTheControlsAndClearsTheTitle) {
    open();
    retype(*editor().titleField(), QStringLiteral(" Stretch "));
    editor().startPicker()->setTime(QTime(14, 30));
    editor().endPicker()->setTime(QTime(15, 5));
    // Emits the arrows' signal directly, three steps up from the initial 1, which gives 4.
    for (int i = 0; i < 3; ++i)
        emit editor().countStepper()->arrows()->stepped(1);
    QTest::mouseClick(editor().dailySwitch(), Qt::LeftButton);
    EXPECT_EQ(editor().countStepper()->text(), "4 reminders");
    clickAdd();

    ASSERT_EQ(state().goals.size(), 1u);
    const Goal& goal = state().goals[0];
    EXPECT_EQ(goal.title, " Stretch ") << "stored as typed";
    EXPECT_FALSE(goal.fixed);
    EXPECT_TRUE(goal.daily);
    // Times are minutes since midnight: 14:30 is 14 × 60 + 30 = 870, and 15:05 is 905.
    EXPECT_EQ(goal.start, 870);
    EXPECT_EQ(goal.end, 905);
    EXPECT_EQ(goal.count, 4);
    // The untouched default "13:00, 19:00" becomes 780 and 1140, even though a random goal is
    // planned from the window and the count.
    EXPECT_EQ(goal.times, (std::vector<std::int64_t>{780, 1140})) << "the exact field goes along";
    EXPECT_EQ(goal.due.size(), 4u);
    EXPECT_EQ(store().error().get(), "");
    EXPECT_EQ(editor().titleField()->text(), "");
    // Clearing the title disables the button again, so a second click cannot add the same goal
    // twice.
    EXPECT_FALSE(editor().addButton()->isEnabled());
    EXPECT_EQ(goalTitles(), std::vector<std::string>{" Stretch "});
}

TEST_F(AddFlowTest, TheStepperArrowsStepTheHourOrMinuteAndTheCountWithinItsRange) {
    open();
    TimePicker& picker = *editor().startPicker();
    StepperArrows& arrows = *picker.findChild<StepperArrows*>();
    emit arrows.stepped(1);
    EXPECT_EQ(picker.time(), QTime(14, 0)) << "the hour, where the caret starts";
    // The arrows act on the field's current section, so moving it to the minutes changes what the
    // next step alters.
    picker.field()->setCurrentSection(QDateTimeEdit::MinuteSection);
    emit arrows.stepped(-1);
    // From 14:00 one minute down gives 14:59, not 13:59: the hour is not borrowed from. The goal's
    // start is then 14 × 60 + 59 = 899.
    EXPECT_EQ(picker.time(), QTime(14, 59)) << "minutes wrap, as on a clock";
    EXPECT_EQ(editor().goal().start, 899);

    CountStepper& count = *editor().countStepper();
    EXPECT_FALSE(count.arrows()->canStepDown());
    // setValue() clamps to the range 1 to 10 instead of refusing, so 0 becomes 1 and 25 becomes
    // 10; the arrows are disabled at either end.
    count.setValue(0);
    EXPECT_EQ(count.value(), 1);
    count.setValue(25);
    EXPECT_EQ(count.value(), 10);
    EXPECT_EQ(count.text(), "10 reminders");
    EXPECT_FALSE(count.arrows()->canStepUp());
}

// The user's zone, which moves with the user.
class TravellingCalendar final : public Calendars {
  public:
    // Chooses at each call and announces nothing when `abroad` changes, so the screen learns of
    // the move when it next asks. The returned reference points at a member and is valid as long
    // as this object lives.
    const Calendar& current() override { return abroad ? newYork : berlin; }

    Calendar berlin{"Europe/Berlin"};
    Calendar newYork{"America/New_York"};
    bool abroad = false;
};

TEST_F(AddFlowTest, ThePickersFollowTheZoneAndTheGoalTakesWhatTheyShow) {
    start();
    // Declared before the screen that uses it, so it is destroyed after the screen.
    TravellingCalendar zones;
    // A screen of the test's own, built while the calendar is still in Berlin, so its pickers
    // begin at 13:00 and 22:00 there.
    PivloScreen screen(store(), zones);
    PlannerEditor& editor = *screen.editor();
    zones.abroad = true;
    tickAfter(5);
    // In May Berlin is at UTC+2 and New York at UTC-4, six hours apart: 13:00 becomes 7:00 and
    // 22:00 becomes 16:00. In minutes the goal then takes 420 and 960.
    EXPECT_EQ(editor.startPicker()->time(), QTime(7, 0)) << "13:00 in Berlin";
    EXPECT_EQ(editor.endPicker()->time(), QTime(16, 0));
    EXPECT_EQ(editor.goal().start, 420);
    EXPECT_EQ(editor.goal().end, 960);
    EXPECT_EQ(editor.start(), wall("2026-05-04 13:00 +02:00")) << "the same instant, shown anew";
}

TEST_F(AddFlowTest, ARandomGoalTakesWhateverExactTimesParse) {
    open();
    retype(*editor().exactField(), QStringLiteral("8:30, 25:00, 18:00,"));
    retype(*editor().titleField(), QStringLiteral("Water"));
    clickAdd();
    ASSERT_EQ(state().goals.size(), 1u);
    // The out-of-range 25:00 and the empty piece after the last comma are dropped, leaving 8:30 as
    // 510 and 18:00 as 1080. On the exact-time tab a trailing comma alone refuses the whole text.
    EXPECT_EQ(state().goals[0].times, (std::vector<std::int64_t>{510, 1080}));
    EXPECT_EQ(store().error().get(), "") << "not an error outside Clock Goblin";
}

TEST_F(AddFlowTest, AddsAnExactTimeGoal) {
    open();
    showTab("Clock Goblin");
    EXPECT_EQ(editor().heading()->text(), "Set exact reminder times");
    EXPECT_TRUE(editor().exactRow()->isVisible());
    EXPECT_FALSE(editor().timeRow()->isVisible());
    retype(*editor().titleField(), QStringLiteral("Pills"));
    clickAdd();
    ASSERT_EQ(state().goals.size(), 1u);
    const Goal& goal = state().goals[0];
    EXPECT_TRUE(goal.fixed);
    EXPECT_EQ(goal.times, (std::vector<std::int64_t>{780, 1140}));
    // The field's default times become instants of the current day in Berlin, since both are still
    // ahead.
    EXPECT_EQ(goal.due, (std::vector<Instant>{wall("2026-05-04 13:00 +02:00"),
                                              wall("2026-05-04 19:00 +02:00")}));
    EXPECT_EQ(editor().titleField()->text(), "");
}

class ExactTimesErrorTest : public AddFlowTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(ExactTimesErrorTest, RefusesTheTextAndKeepsTheTitle) {
    open();
    showTab("Clock Goblin");
    retype(*editor().exactField(), QString::fromUtf8(GetParam()));
    retype(*editor().titleField(), QStringLiteral("Pills"));
    clickAdd();
    EXPECT_TRUE(state().goals.empty());
    // The text is refused before the store saves anything, so neither the goals nor the file
    // change, and the user can correct the field without typing the title again.
    EXPECT_EQ(files.writes, 0) << "nothing is saved";
    EXPECT_EQ(store().error().get(), exact_times::formatError);
    EXPECT_EQ(editor().titleField()->text(), "Pills");
    EXPECT_FALSE(screen().errorLine()->isHidden());
    EXPECT_EQ(screen().errorLine()->text(), formatError);
}

// Covers hours and minutes out of range, a missing minute part, a part too many, spaces inside a
// time, an empty text, a trailing comma and a sign. "13 :00, 19:00" shows that one bad entry
// refuses the list even when another is valid.
INSTANTIATE_TEST_SUITE_P(Texts, ExactTimesErrorTest,
                         ::testing::Values("24:00", "12:60", "12", "12:00:00", "1 2:00", "",
                                           "13:00,", "13 :00, 19:00", "-1:00"));

TEST_F(AddFlowTest, APlannerErrorShowsOnEveryTabAndKeepsTheTitle) {
    open();
    // A window from 20:00 back to 10:00 is not read as running past midnight; the planner rejects
    // it as invalid.
    editor().startPicker()->setTime(QTime(20, 0));
    editor().endPicker()->setTime(QTime(10, 0));
    retype(*editor().titleField(), QStringLiteral("Backwards"));
    clickAdd();
    EXPECT_TRUE(state().goals.empty());
    EXPECT_EQ(screen().errorLine()->text().toStdString(), invalidText);
    EXPECT_EQ(editor().titleField()->text(), "Backwards");
    // The list ends on "Roll the Dice", so the second attempt below is made on the random tab
    // again.
    for (const char* tab : {"Clock Goblin", "Check-offs +5", "History", "Roll the Dice"}) {
        showTab(tab);
        EXPECT_TRUE(screen().errorLine()->isVisible()) << tab;
    }

    // The next goal that goes through clears it.
    editor().endPicker()->setTime(QTime(21, 0));
    clickAdd();
    EXPECT_EQ(state().goals.size(), 1u);
    EXPECT_TRUE(screen().errorLine()->isHidden());
    EXPECT_EQ(editor().titleField()->text(), "");
}

TEST_F(AddFlowTest, AnUnreadableSaveShowsTheReaderReasonUnderTheErrorText) {
    ASSERT_TRUE(files.createFolders(saveFile().parent_path()).ok());
    // Valid JSON of the wrong shape, a number where a list belongs. It is on disk before open(),
    // so the error is there without any action by the user.
    ASSERT_TRUE(files.writeAtomically(saveFile(), R"({"goals":7})").ok());
    open();
    ASSERT_TRUE(store().saveBlocked());
    EXPECT_TRUE(screen().errorLine()->isVisible());
    EXPECT_EQ(screen().errorLine()->text().toStdString(),
              std::string(OrvaneStore::readFailure) + "\ngoals: the value is not a list");
}

TEST_F(AddFlowTest, AClashWithAnotherGoalKeepsTheTitle) {
    OrvaneState saved;
    // The existing daily goal holds minute 780, which is the 13:00 typed below; the new goal is
    // made daily too, so both want the same minute.
    orvane::testing::add(saved, fixedGoal("Lunch", {780}, true, {wall("2026-05-04 13:00 +02:00")}));
    open(saved);
    showTab("Clock Goblin");
    retype(*editor().exactField(), QStringLiteral("13:00"));
    QTest::mouseClick(editor().dailySwitch(), Qt::LeftButton);
    retype(*editor().titleField(), QStringLiteral("Also lunch"));
    clickAdd();
    EXPECT_EQ(state().goals.size(), 1u);
    EXPECT_EQ(screen().errorLine()->text().toStdString(), collisionText);
    EXPECT_EQ(editor().titleField()->text(), "Also lunch");
}

TEST_F(AddFlowTest, CutsTheTitleToAHundredCharactersOnACharacterBoundary) {
    open();
    // Three emoji held together by two zero-width joiners: five code points and eight UTF-16
    // units, but one character to the reader.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // 99 letters and the family make exactly 100 characters but 107 UTF-16 units. A cut at 100
    // units would go through the middle of the emoji sequence.
    const QString typed = QString(99, QLatin1Char('a')) + family + QStringLiteral(" and more");
    editor().titleField()->setText(typed);
    clickAdd();
    ASSERT_EQ(state().goals.size(), 1u);
    EXPECT_EQ(QString::fromStdString(state().goals[0].title),
              QString(99, QLatin1Char('a')) + family)
        << "the family is one character, kept whole";

    // With two leading spaces the text has 102 characters, so the last two letters go and 98
    // remain.
    const QString exact = QString(100, QLatin1Char('b'));
    editor().titleField()->setText(QStringLiteral("  ") + exact);
    clickAdd();
    ASSERT_EQ(state().goals.size(), 2u);
    EXPECT_EQ(QString::fromStdString(state().goals[1].title),
              QStringLiteral("  ") + QString(98, QLatin1Char('b')))
        << "counted as typed, leading spaces too";
}

TEST_F(AddFlowTest, GoalsShowOnlyUnderTheirOwnTab) {
    open();
    retype(*editor().titleField(), QStringLiteral("Dice one"));
    clickAdd();
    showTab("Clock Goblin");
    retype(*editor().titleField(), QStringLiteral("Clock one"));
    clickAdd();
    // Adding clears the title but this test gives new times as well: "Clock one" already took
    // 13:00 and 19:00, and repeating them would clash.
    retype(*editor().exactField(), QStringLiteral("20:15"));
    retype(*editor().titleField(), QStringLiteral("Clock two"));
    clickAdd();
    ASSERT_EQ(state().goals.size(), 3u);
    EXPECT_EQ(goalTitles(), (std::vector<std::string>{"Clock one", "Clock two"}));
    showTab("Roll the Dice");
    EXPECT_EQ(goalTitles(), std::vector<std::string>{"Dice one"});
}

TEST_F(AddFlowTest, AGoalCardSaysWhenItRemindsNextAndTheTrashRemovesIt) {
    OrvaneState saved;
    // 540 and 1080 are 9:00 and 18:00. The morning one has passed when the screen opens, so the
    // card names 6:00 PM; "Read" had its single time at 10:00 and has nothing left to announce.
    orvane::testing::add(
        saved, fixedGoal("Walk", {540, 1080}, true,
                         {wall("2026-05-04 09:00 +02:00"), wall("2026-05-04 18:00 +02:00")}));
    orvane::testing::add(saved, fixedGoal("Read", {600}, false, {wall("2026-05-04 10:00 +02:00")}));
    open(saved);
    showTab("Clock Goblin");
    const auto& cards = screen().goals()->cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->next()->text(), "Next: May 4, 2026, 6:00 PM");
    EXPECT_FALSE(cards[0]->daily()->isHidden());
    EXPECT_EQ(cards[1]->next()->text(), "All scheduled reminders due");
    EXPECT_TRUE(cards[1]->daily()->isHidden());

    // Past 18:00 the tick plans the daily goal's next day.
    tickAt("2026-05-04 18:00:05 +02:00");
    EXPECT_EQ(cards[0]->next()->text(), "Next: May 5, 2026, 9:00 AM");

    QTest::mouseClick(cards[1]->trash(), Qt::LeftButton);
    // Runs the events the click posted before the goals and the cards on view are compared.
    QApplication::processEvents();
    ASSERT_EQ(state().goals.size(), 1u);
    EXPECT_EQ(state().goals[0].title, "Walk");
    EXPECT_EQ(goalTitles(), std::vector<std::string>{"Walk"});
}

}  // namespace
}  // namespace orvane
