// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <memory>
#include <string>
#include <vector>

#include "tests/features/test_store.h"
#include "tests/ui_style/accessibility_tree.h"
#include "tests/ui_style/pictures.h"
#include "ui/alert/reminder_alert_screen.h"
#include "ui/alert/reminder_card.h"
#include "ui/alert/wrapped_text.h"

namespace orvane {
namespace {

using testing_support::render;
using testing_support::writePicture;

// 2026-01-01 00:00 UTC, the fake clock's start; the tests run in UTC.
constexpr Instant midnight = 788'918'400.0;

// Lets posted layout requests and the scroll bars' reactions to them run.
void settle() {
    // A fixed number of rounds rather than a wait for idle: a layout can change a scroll bar,
    // which can ask for another layout, and the next round picks that up.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The id is the key by which cardIds() and history() find the entry again. Each entry gets a
// random goal of its own, and the claim fields stay at their defaults, so a reminder starts out
// unclaimed.
Occurrence due(const std::string& id, const std::string& title, Instant at) {
    Occurrence entry;
    entry.id = id;
    entry.goalID = Uuid::random();
    entry.title = title;
    entry.due = at;
    return entry;
}

// A store whose first tick finds the given reminders due, so they arrive as popups in this order.
class AlertTest : public testing_support::StoreTest {
  protected:
    // The clock is set before the store starts, so that the given reminders are already overdue by
    // then. The screen is built on the running store afterwards, and the wait for exposure lets
    // later clicks land on a window that is really shown.
    OrvaneStore& startWith(const std::vector<Occurrence>& reminders) {
        // 10 * 3600 seconds after midnight is 10:00. The due times in these tests run from 9:00 to
        // 9:30, so a reminder for 9:05 is 55 minutes late. A preview shown without moving the
        // clock reads 10:00.
        clock.wallClock = midnight + 10 * 3600;
        OrvaneState state;
        for (const auto& entry : reminders)
            state.history.push_back(entry);
        OrvaneStore& running = start(state);
        screen = std::make_unique<ReminderAlertScreen>(running, clock);
        screen->resize(760, 430);
        screen->show();
        // EXPECT and not ASSERT: a failed ASSERT does a bare return, which does not compile in a
        // function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return running;
    }

    // Shown and made the active window, as the shell brings it forward.
    void activate() {
        // QApplication::focusWidget() is null while the application has no active window, so a
        // test calls this before it presses keys or asks where the focus is.
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    // Keys go where the keyboard would send them: to the focused widget.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The target is looked up again on each press, so a Space after a Tab goes to whatever the
        // Tab focused. If nothing has the focus, the ASSERT leaves this helper alone and the test
        // carries on.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    // Presses Tab the given number of times and notes the button reached after each press. A stop
    // that is not a button, such as the screen itself while the keys are locked, is kept as null,
    // so the positions still line up with the expected list.
    std::vector<QPushButton*> focusChain(int steps) {
        std::vector<QPushButton*> reached;
        for (int i = 0; i < steps; ++i) {
            press(Qt::Key_Tab);
            reached.push_back(qobject_cast<QPushButton*>(QApplication::focusWidget()));
        }
        return reached;
    }

    // Ids in the order in which the screen lists its cards, so one comparison checks both which
    // cards are there and how they are sorted.
    std::vector<std::string> cardIds() const {
        std::vector<std::string> ids;
        for (const ReminderCard* card : screen->cards())
            ids.push_back(card->id());
        return ids;
    }

    // isVisibleTo asks whether the button would show if the screen did, so the answer depends on
    // the button's own hidden state and not on the state of the window.
    bool dismissAllShown() const { return screen->dismissAllButton()->isVisibleTo(screen.get()); }

    // Returns null for an unknown id. The pointer leads into the store's own history, so the tests
    // look the entry up again after an action instead of keeping it.
    const Occurrence* history(const std::string& id) const {
        for (std::size_t i = 0; i < state().history.size(); ++i) {
            if (state().history[i].id == id)
                return &state().history[i];
        }
        return nullptr;
    }

    // A member of the derived fixture is destroyed before the base fixture's members, so the
    // screen goes before them.
    std::unique_ptr<ReminderAlertScreen> screen;
};

TEST_F(AlertTest, OnePopupHasItsTitleTimeAndBothButtonsButNoDismissAll) {
    startWith({due("g-1", "Stretch your legs", midnight + 9 * 3600 + 5 * 60)});
    ASSERT_EQ(cardIds(), std::vector<std::string>{"g-1"});
    const ReminderCard* card = screen->cards()[0];
    EXPECT_EQ(card->title()->text(), QStringLiteral("Stretch your legs"));
    // The expected text is formatted with the same system locale and short format, so the check
    // holds whether the machine writes 24-hour or AM/PM times.
    EXPECT_EQ(card->time(), QLocale::system().toString(QTime(9, 5), QLocale::ShortFormat));
    // This must stop the test, since the next line dereferences the button. A preview card returns
    // null here.
    ASSERT_NE(card->checkOffButton(), nullptr);
    EXPECT_EQ(card->checkOffButton()->text(), QStringLiteral("Check off"));
    EXPECT_EQ(card->dismissButton()->text(), QStringLiteral("Dismiss"));
    EXPECT_FALSE(dismissAllShown());
}

// The due time is on the wall clock of the user's zone: a change of zone while the alert is open
// moves it at the next tick, as it moves the bar's clock.
TEST_F(AlertTest, AnOpenCardFollowsAChangeOfZoneAtTheNextTick) {
    startWith({due("g-1", "Stretch your legs", midnight + 9 * 3600 + 5 * 60)});
    ASSERT_EQ(cardIds(), std::vector<std::string>{"g-1"});
    const ReminderCard* card = screen->cards()[0];
    // TZ belongs to the whole process. In this zone, five hours ahead of UTC, the same instant
    // reads 14:05 instead of 9:05.
    qputenv("TZ", "Asia/Almaty");
    // The zone has changed but no tick has run yet, so the card still shows the old time.
    EXPECT_EQ(card->time(), QLocale::system().toString(QTime(9, 5), QLocale::ShortFormat));
    clock.advance(5);
    store().tick();
    EXPECT_EQ(card->time(), QLocale::system().toString(QTime(14, 5), QLocale::ShortFormat));
    // Puts UTC back for the tests that follow. The checks since the change are EXPECTs, which do
    // not leave the test, so this line is reached even when one of them fails.
    qputenv("TZ", "UTC");
    clock.advance(5);
    store().tick();
    EXPECT_EQ(card->time(), QLocale::system().toString(QTime(9, 5), QLocale::ShortFormat));
}

TEST_F(AlertTest, CardsFollowTheListOrderNotTheDueTimes) {
    // The first entry is due at 9:30 and the second at 9:00, so sorting by due time would swap
    // them.
    startWith({due("late", "Later one", midnight + 9.5 * 3600),
               due("early", "Earlier one", midnight + 9 * 3600)});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(cardIds(), (std::vector<std::string>{"late", "early"}));
    EXPECT_TRUE(dismissAllShown());
    EXPECT_EQ(screen->dismissAllButton()->text(), QStringLiteral("Dismiss all"));
}

TEST_F(AlertTest, CheckOffClaimsThenDismissesOnlyThatCard) {
    OrvaneStore& running = startWith(
        {due("a", "First", midnight + 9 * 3600), due("b", "Second", midnight + 9 * 3600 + 60)});
    // Taken before the click, while the card is still at index 1. Afterwards it must be the same
    // object at index 0, so the screen may not rebuild the cards that stay.
    ReminderCard* kept = screen->cards()[1];
    QTest::mouseClick(screen->cards()[0]->checkOffButton(), Qt::LeftButton);

    // One claim pays 500 cents. The wallet started at 0, so it equals the amount noted on the
    // entry.
    EXPECT_EQ(state().cents, 500);
    ASSERT_NE(history("a"), nullptr);
    EXPECT_TRUE(history("a")->claimed);
    EXPECT_EQ(history("a")->awardedCents, 500);
    EXPECT_FALSE(history("b")->claimed);
    EXPECT_EQ(running.reminderPopups()->size(), 1u);
    EXPECT_EQ(cardIds(), std::vector<std::string>{"b"});
    EXPECT_EQ(screen->cards()[0], kept) << "the remaining card is updated in place";
    EXPECT_FALSE(dismissAllShown());
}

TEST_F(AlertTest, DismissLeavesTheReminderUnclaimed) {
    OrvaneStore& running = startWith({due("a", "First", midnight + 9 * 3600)});
    QTest::mouseClick(screen->cards()[0]->dismissButton(), Qt::LeftButton);
    // The popup and its card are gone, but the history entry stays, unclaimed and unpaid. That is
    // the difference from checking off.
    EXPECT_TRUE(running.reminderPopups()->empty());
    EXPECT_TRUE(screen->cards().empty());
    EXPECT_FALSE(history("a")->claimed);
    EXPECT_EQ(state().cents, 0);
}

TEST_F(AlertTest, DismissAllEmptiesTheList) {
    OrvaneStore& running = startWith({due("a", "First", midnight + 9 * 3600),
                                      due("b", "Second", midnight + 9 * 3600 + 60),
                                      due("c", "Third", midnight + 9 * 3600 + 120)});
    ASSERT_EQ(screen->cards().size(), 3u);
    // One click has to clear three popups at once. The button then hides itself, and no coins are
    // paid because dismissing claims nothing.
    QTest::mouseClick(screen->dismissAllButton(), Qt::LeftButton);
    EXPECT_TRUE(running.reminderPopups()->empty());
    EXPECT_TRUE(screen->cards().empty());
    EXPECT_FALSE(dismissAllShown());
    EXPECT_EQ(state().cents, 0);
}

TEST_F(AlertTest, APreviewOffersOnlyDismiss) {
    // Starts with no reminders at all, so the cards below come from the preview calls alone.
    OrvaneStore& running = startWith({});
    running.showReminderPreview();
    ASSERT_EQ(screen->cards().size(), 1u);
    const ReminderCard* card = screen->cards()[0];
    EXPECT_TRUE(card->id().starts_with("preview-"));
    EXPECT_EQ(card->title()->text(), QString::fromLatin1(OrvaneStore::previewTitle));
    EXPECT_EQ(card->checkOffButton(), nullptr);
    // The search goes through the whole card, so it would also find a check-off button that
    // checkOffButton() does not report.
    const auto buttons = card->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Dismiss"));

    // A second preview beside a real popup: two cards, only the real one can be checked off.
    running.showReminderPreview();
    // A second preview adds a card instead of replacing the first, and two popups are enough to
    // bring up the button that dismisses them together.
    EXPECT_EQ(screen->cards().size(), 2u);
    EXPECT_TRUE(dismissAllShown());
}

TEST_F(AlertTest, NoButtonIsFocusedOrDefaultWhenItAppearsAndAClickFocusesNone) {
    OrvaneStore& running = startWith(
        {due("a", "First", midnight + 9 * 3600), due("b", "Second", midnight + 9 * 3600 + 60)});
    running.showReminderPreview();
    activate();

    const auto buttons = screen->findChildren<QPushButton*>();
    // A preview counts one button and a real card two, so the total is six. A button added
    // anywhere on the screen has to be counted here as well.
    ASSERT_EQ(buttons.size(), 1 + 2 + 2 + 1);  // dismiss all, two real cards, the preview
    for (const QPushButton* button : buttons) {
        // With TabFocus a button can be reached with the Tab key but takes no focus from a click.
        // Not being default or autoDefault keeps Return from pressing a button that lacks the
        // focus.
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << button->text().toStdString();
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), screen.get());

    // The lock runs out first, so the focus staying on the screen is owed to the button's focus
    // policy and not to the lock.
    clock.advance(ReminderAlertScreen::keyLockSeconds);
    QTest::mouseClick(screen->cards()[2]->dismissButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), screen.get()) << "a click gives no button the focus";
}

// One run of typing: a name for the test's title and the keys in the order they are pressed.
struct Burst {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;

    // GoogleTest finds this function by the argument's type and prints the name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const Burst& burst, std::ostream* out) { *out << burst.name; }
};

class AlertKeyLockTest : public AlertTest, public testing::WithParamInterface<Burst> {};

// Typing meant for another window runs on into the alert; for its first second nothing of it acts,
// however far the typing goes.
TEST_P(AlertKeyLockTest, TypingInTheFirstSecondChangesNothing) {
    OrvaneStore& running = startWith(
        {due("a", "First", midnight + 9 * 3600), due("b", "Second", midnight + 9 * 3600 + 60)});
    activate();
    // Keys come a tenth of a second apart on the fake clock. The longest burst has six, so its
    // last key falls at 0.5 s, well within the lock. A burst of more than ten keys would reach the
    // end of that second.
    for (const auto& [key, modifiers] : GetParam().keys) {
        press(key, modifiers);
        clock.advance(0.1);
    }
    EXPECT_EQ(QApplication::focusWidget(), screen.get());
    EXPECT_EQ(running.reminderPopups()->size(), 2u);
    EXPECT_EQ(state().cents, 0);
    EXPECT_FALSE(history("a")->claimed);
    EXPECT_FALSE(history("b")->claimed);
}

// The function at the end turns the burst's name into the last part of the test's name, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bursts, AlertKeyLockTest,
    testing::Values(
        Burst{"Letters",
              {{Qt::Key_H, {}},
               {Qt::Key_E, {}},
               {Qt::Key_Y, {}},
               {Qt::Key_Space, {}},
               {Qt::Key_Y, {}},
               {Qt::Key_O, {}}}},
        Burst{
            "ReturnAndSpace",
            {{Qt::Key_Return, {}}, {Qt::Key_Enter, {}}, {Qt::Key_Space, {}}, {Qt::Key_Return, {}}}},
        Burst{"TabThenSpace",
              {{Qt::Key_Tab, {}},
               {Qt::Key_Space, {}},
               {Qt::Key_Tab, {}},
               {Qt::Key_Space, {}},
               {Qt::Key_Tab, {}},
               {Qt::Key_Space, {}}}},
        Burst{"BacktabThenSpace",
              {{Qt::Key_Backtab, Qt::ShiftModifier},
               {Qt::Key_Space, {}},
               {Qt::Key_Tab, {}},
               {Qt::Key_Return, {}}}},
        Burst{
            "EscapeAndArrows",
            {{Qt::Key_Escape, {}}, {Qt::Key_Down, {}}, {Qt::Key_Right, {}}, {Qt::Key_Space, {}}}}),
    [](const testing::TestParamInfo<Burst>& info) { return std::string(info.param.name); });

TEST_F(AlertTest, TabThenSpaceAfterASecondChecksOff) {
    OrvaneStore& running = startWith(
        {due("a", "First", midnight + 9 * 3600), due("b", "Second", midnight + 9 * 3600 + 60)});
    activate();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen.get()) << "still locked";

    // Advances by exactly the length of the lock, so this also checks the boundary: at that very
    // moment the keys already work.
    clock.advance(ReminderAlertScreen::keyLockSeconds);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen->cards()[0]->checkOffButton());
    press(Qt::Key_Space);
    EXPECT_TRUE(history("a")->claimed);
    EXPECT_EQ(state().cents, 500);
    EXPECT_FALSE(history("b")->claimed);
    EXPECT_EQ(running.reminderPopups()->size(), 1u);
}

TEST_F(AlertTest, TabWalksTheButtonsInReadingOrder) {
    OrvaneStore& running = startWith(
        {due("a", "First", midnight + 9 * 3600), due("b", "Second", midnight + 9 * 3600 + 60)});
    running.showReminderPreview();
    activate();
    clock.advance(ReminderAlertScreen::keyLockSeconds);

    const auto cards = screen->cards();
    ASSERT_EQ(cards.size(), 3u);
    // Down the cards with check off before dismiss, one stop for the preview, then the button for
    // them all. The seventh entry is the first button again, which shows that the chain wraps
    // round.
    const std::vector<QPushButton*> expected = {
        cards[0]->checkOffButton(), cards[0]->dismissButton(), cards[1]->checkOffButton(),
        cards[1]->dismissButton(),  cards[2]->dismissButton(), screen->dismissAllButton(),
        cards[0]->checkOffButton()};
    EXPECT_EQ(focusChain(static_cast<int>(expected.size())), expected);

    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier. From the first button it wraps
    // back to the last.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), screen->dismissAllButton());
    press(Qt::Key_Space);
    EXPECT_TRUE(running.reminderPopups()->empty());
}

TEST_F(AlertTest, ANewPopupTakesTheFocusBackAndLocksTheKeysAgain) {
    OrvaneStore& running = startWith({due("a", "First", midnight + 9 * 3600)});
    activate();
    clock.advance(ReminderAlertScreen::keyLockSeconds);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), screen->cards()[0]->checkOffButton());

    // Without this reset, a Space meant for another window could press the button that had the
    // focus before the popup came.
    running.showReminderPreview();
    EXPECT_EQ(QApplication::focusWidget(), screen.get());
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_FALSE(history("a")->claimed);
    EXPECT_EQ(running.reminderPopups()->size(), 2u);

    // The lock counts from the newest popup, so it takes a second full wait before Tab and Space
    // act on the first card again.
    clock.advance(ReminderAlertScreen::keyLockSeconds);
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_TRUE(history("a")->claimed);
}

TEST_F(AlertTest, AReaderHearsTheHeadingAndEachCardAsOneItemWithItsButtons) {
    OrvaneStore& running = startWith({due("a", "Stretch your legs", midnight + 9 * 3600 + 5 * 60)});
    running.showReminderPreview();
    settle();
    using testing_support::Spoken;
    // Title and time joined by a comma name the group. The same text then stands as the parent of
    // the items inside it, which tells this card's Dismiss from the preview's.
    const std::string card = "Stretch your legs, 9:05 AM";
    const std::string preview = std::string(OrvaneStore::previewTitle) + ", 10:00 AM";
    const std::vector<Spoken> tree = testing_support::readTree(*screen);
    // Lists the expected items that the tree lacks, so an empty result means that all were found
    // and a failure prints the ones missing.
    EXPECT_EQ(testing_support::missingFrom(tree, {{"A REMINDER WENT OFF", QAccessible::Heading, ""},
                                                  {card, QAccessible::Grouping, ""},
                                                  {"Stretch your legs", QAccessible::Client, card},
                                                  {"9:05 AM", QAccessible::StaticText, card},
                                                  {"Check off", QAccessible::Button, card},
                                                  {"Dismiss", QAccessible::Button, card},
                                                  {preview, QAccessible::Grouping, ""},
                                                  {"Dismiss", QAccessible::Button, preview},
                                                  {"Dismiss all", QAccessible::Button, ""}}),
              std::vector<Spoken>{});
    for (const Spoken& node : tree)
        EXPECT_NE(node.name, "bell.badge.fill") << "the bell is not read";
}

TEST_F(AlertTest, ALongTitleWrapsInsideItsCardRatherThanWideningTheWindow) {
    const std::string words =
        "Write the quarterly report for the committee, answer the three letters from the "
        "landlord, water every plant on the balcony and call grandmother before dinner";
    // 160 letters with no space give no place to break between words, so the title must also break
    // inside a word.
    const std::string oneWord(160, 'x');
    startWith(
        {due("words", words, midnight + 9 * 3600), due("word", oneWord, midnight + 9 * 3600)});
    screen->resize(540, 430);
    QApplication::processEvents();
    // A larger minimum would stop the layout from fitting 540 pixels and force the window wider.
    EXPECT_LE(screen->minimumSizeHint().width(), 540);
    for (const ReminderCard* card : screen->cards()) {
        EXPECT_LE(card->width(), 540);
        const int width = card->title()->width();
        EXPECT_GT(card->title()->lineCount(width), 1) << card->id();
        EXPECT_GE(card->title()->height(), card->title()->heightForWidth(width)) << "never cut";
        // The text must stay whole, with no ellipsis and no line breaks put into it.
        EXPECT_EQ(card->title()->text().toStdString(), card->id() == "words" ? words : oneWord);
    }
}

TEST_F(AlertTest, Pictures) {
    OrvaneStore& running =
        startWith({due("a", "Drink a glass of water", midnight + 9 * 3600 + 5 * 60),
                   due("b",
                       "Take a short walk around the block and look at something far away for a "
                       "minute, to rest your eyes",
                       midnight + 9 * 3600 + 30 * 60)});
    running.showReminderPreview();
    settle();
    EXPECT_TRUE(writePicture(render(*screen), QStringLiteral("alert-three")));

    activate();
    clock.advance(ReminderAlertScreen::keyLockSeconds);
    press(Qt::Key_Tab);
    EXPECT_TRUE(writePicture(render(*screen), QStringLiteral("alert-focus-check-off")));
    press(Qt::Key_Tab);
    EXPECT_TRUE(writePicture(render(*screen), QStringLiteral("alert-focus-dismiss")));

    // Removes the first popup twice. After the first call the second reminder has moved to the
    // front, so both real ones go and the preview stays.
    running.dismissReminderPopup(running.reminderPopups()->at(0).id);
    running.dismissReminderPopup(running.reminderPopups()->at(0).id);
    settle();
    EXPECT_TRUE(writePicture(render(*screen), QStringLiteral("alert-preview")));

    screen->resize(540, 320);
    settle();
    EXPECT_TRUE(writePicture(render(*screen), QStringLiteral("alert-smallest")));
}

}  // namespace
}  // namespace orvane
