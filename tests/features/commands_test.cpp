// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/commands.h"

#include <gtest/gtest.h>

#include <string>

#include "core/coin_economy.h"
#include "features/pets.h"
#include "features/text.h"
#include "tests/features/test_store.h"

namespace orvane {
namespace {

// Feeds typed text to the command code and compares the answer, the state left in the store and
// the number of file writes. Each test calls start() first, with a prepared state where one is
// needed, and then works on store(). runCommand gives one answer for one text, while
// CommandConsole wraps it, trimming the input and appending each command and its answer to a
// growing log. The constants hold the full answers, so a change of wording in the commands has to
// be repeated here.
const std::string freshStatus = "0.00 / 9999 coins \u00B7 1/10 pets unlocked.";
// A near miss of the hidden command, such as quietfern, gets this same text, so a close guess
// looks like any other typo.
const std::string unknown = "Unknown command. Type help to see the available commands.";
const std::string help =
    "status \u2014 wallet and pet totals\n"
    "help \u2014 show available commands\n"
    "There may be a little Easter egg hidden in Orvane\u2026";
const std::string unlocked = "All 10 pets unlocked. Wallet filled to 9,999 coins.";

struct AnswerCase {
    std::string typed;
    std::string answer;
};

class AnswerTest : public testing_support::StoreTest,
                   public testing::WithParamInterface<AnswerCase> {};

// Ordinary and unknown commands only read: after each one the state still equals a fresh one and
// no write has happened.
TEST_P(AnswerTest, AnswersEveryFormOfTheKnownCommands) {
    start();
    EXPECT_EQ(commands::runCommand(store(), GetParam().typed), GetParam().answer);
    EXPECT_EQ(state(), OrvaneState{});
    EXPECT_EQ(files.writes, 0);
}

// Blanks at both ends go, then one leading slash, and case is ignored, so "\t/Status\n" is status.
// Only one slash goes and blanks behind it stay, which makes "//status" and "/ status" unknown.
// Extra words are not ignored either.
INSTANTIATE_TEST_SUITE_P(
    Commands, AnswerTest,
    testing::Values(AnswerCase{"status", freshStatus}, AnswerCase{"  STATUS  ", freshStatus},
                    AnswerCase{"/status", freshStatus}, AnswerCase{"\t/Status\n", freshStatus},
                    AnswerCase{"help", help}, AnswerCase{"/HELP", help}, AnswerCase{"Help ", help},
                    AnswerCase{"status now", unknown}, AnswerCase{"stat", unknown},
                    AnswerCase{"help me", unknown}, AnswerCase{"", unknown},
                    AnswerCase{"   ", unknown}, AnswerCase{"/", unknown},
                    AnswerCase{"//status", unknown}, AnswerCase{"/ status", unknown},
                    AnswerCase{"status/", unknown}, AnswerCase{"\\status", unknown},
                    AnswerCase{"quietfern", unknown},
                    AnswerCase{"quietfernharbours please", unknown}));

using CommandTest = testing_support::StoreTest;

// The unicorn is not in the catalogue, so three owned names count as 2 of 10. 1234 cents print as
// 12.34.
TEST_F(CommandTest, StatusCountsOnlyCataloguePets) {
    OrvaneState before;
    before.cents = 1234;
    before.owned = {"mouse", "cat", "unicorn"};
    start(before);
    EXPECT_EQ(commands::runCommand(store(), "status"),
              "12.34 / 9999 coins \u00B7 2/10 pets unlocked.");
}

// The command changes the wallet, the active seconds and the owned pets, and leaves the rest
// alone. The unicorn stays beside the ten catalogue pets, and cat stays equipped although it was
// not owned before.
TEST_F(CommandTest, TheHiddenCommandUnlocksEverythingEachTime) {
    OrvaneState before;
    before.cents = 42;
    before.activeSeconds = 170;
    before.owned = {"mouse", "unicorn"};
    before.equipped = "cat";
    before.names = {{"mouse", "Nib"}};
    before.snacks = {{"mouse", 3}};
    start(before);

    EXPECT_EQ(commands::runCommand(store(), "quietfernharbours"), unlocked);
    EXPECT_EQ(state().cents, CoinEconomy::maxCents);
    EXPECT_EQ(state().activeSeconds, 0);
    EXPECT_EQ(pets::ownedCount(state()), 10u);
    EXPECT_TRUE(state().owned.contains("unicorn"));
    EXPECT_EQ(state().equipped, "cat");
    EXPECT_EQ(state().names, before.names);
    EXPECT_EQ(state().snacks, before.snacks);
    EXPECT_EQ(saved(), state());

    // Gives the second run something to reset, as the first one left activeSeconds at 0.
    OrvaneState earned = state();
    earned.activeSeconds = 90;
    ASSERT_TRUE(store().save(earned));
    // Taken after the save above, so the difference below counts the second command alone.
    const int writes = files.writes;
    EXPECT_EQ(commands::runCommand(store(), " /QuietFernHarbours\n"), unlocked);
    EXPECT_EQ(state().activeSeconds, 0);
    EXPECT_EQ(files.writes, writes + 1);
    EXPECT_EQ(commands::runCommand(store(), "status"),
              "9999.00 / 9999 coins \u00B7 10/10 pets unlocked.");
}

// The unlock must not show in the state unless it was written. The answer stays general, and the
// store's error carries the cause.
TEST_F(CommandTest, AFailedHiddenCommandSaysSoAndChangesNothing) {
    start();
    failWrites();
    EXPECT_EQ(commands::runCommand(store(), "quietfernharbours"),
              "Command failed: your save could not be updated.");
    EXPECT_EQ(state(), OrvaneState{});
    EXPECT_EQ(store().error().get(), "Could not save: the disk is full");
}

TEST_F(CommandTest, TheConsoleEchoesTheTrimmedCommandAndItsAnswer) {
    start();
    commands::CommandConsole console(store());
    EXPECT_EQ(console.output(), commands::greeting);
    EXPECT_FALSE(console.canRun());

    console.setCommand("  STATUS  ");
    EXPECT_TRUE(console.canRun());
    console.execute();
    // The echo is trimmed but keeps its case, and a leading slash stays in it too, as /Help shows
    // below.
    EXPECT_EQ(console.output(), std::string(commands::greeting) + "\n\n> STATUS\n" + freshStatus);
    EXPECT_EQ(console.command(), "");

    console.setCommand("/Help");
    console.execute();
    EXPECT_TRUE(console.output().ends_with("\n\n> /Help\n" + help));
}

// The text field is cleared only by a command that ran, so the blanks are still there afterwards.
TEST_F(CommandTest, ABlankCommandDoesNothing) {
    start();
    commands::CommandConsole console(store());
    console.setCommand(" \n\t ");
    EXPECT_FALSE(console.canRun());
    console.execute();
    EXPECT_EQ(console.output(), commands::greeting);
    EXPECT_EQ(console.command(), " \n\t ");
}

TEST_F(CommandTest, TheLogKeepsItsLastCharactersAndNeverSplitsOne) {
    start();
    commands::CommandConsole console(store());
    // Four emoji held together by three joiners: seven code points that read as one character.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    // Two flags of two code points each. A cut after an odd number of them would pair the rest
    // wrongly.
    const std::string flags = "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7";
    const std::string thumbs = "\U0001F44D\U0001F3FD";

    // The log as it would be without a limit, to compare the shortened one against.
    std::string everything(commands::greeting);
    for (int i = 0; i < 400; ++i) {
        // Lengths that drift, so the cut falls at every place inside the emoji over time.
        const std::string typed =
            std::string(static_cast<std::size_t>(i % 7), 'x') + family + flags + thumbs + "e\u0301";
        console.setCommand(typed);
        console.execute();
        everything += "\n\n> " + typed + "\n" + unknown;

        const std::string& log = console.output();
        // Must hold before the subtraction of sizes below, which would wrap around if the log were
        // the longer one.
        ASSERT_TRUE(everything.ends_with(log));
        const std::size_t logCharacters = text::characterCount(log);
        ASSERT_LE(logCharacters, commands::CommandConsole::logLimit);
        // Cut on a boundary: the dropped part and the kept part count as much as the whole.
        const std::string dropped = everything.substr(0, everything.size() - log.size());
        // A cut inside a character leaves a piece on both sides and raises the sum. Between the
        // first two flag code points, for example, the parts count 1 and 2 where the whole counts
        // 2.
        ASSERT_EQ(text::characterCount(dropped) + logCharacters, text::characterCount(everything));
    }
    // The log fills the limit exactly, so no more is dropped than needed.
    EXPECT_EQ(text::characterCount(console.output()), commands::CommandConsole::logLimit);
    EXPECT_FALSE(console.output().starts_with(commands::greeting));
    EXPECT_TRUE(console.output().ends_with(unknown));
}

}  // namespace
}  // namespace orvane
