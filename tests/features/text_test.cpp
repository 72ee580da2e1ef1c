// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::text {
namespace {

// Pins down how the text helpers treat Unicode when trimming, lower-casing, counting and cutting.
// Counts and cuts go by user-perceived characters, so the shared strings here each hold several
// code points that must stay together. Each cutting case runs one text through both
// firstCharacters and lastCharacters, since the boundary rule applies from either end.
const std::string thumbsUpMedium = "\U0001F44D\U0001F3FD";
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
const std::string germanFlag = "\U0001F1E9\U0001F1EA";
// A plain "e" followed by a combining accent, so a cut between the two would lose the accent.
const std::string eAcute = "e\u0301";

TEST(Text, TrimsUnicodeSpaceAndLineBreaksAtBothEndsOnly) {
    EXPECT_EQ(trimmed("  status \n"), "status");
    // Inner spaces survive: both spaces between "a" and "b" are kept.
    EXPECT_EQ(trimmed("\t\r\n\u00A0\u2028 a  b \u3000\u0085"), "a  b");
    EXPECT_EQ(trimmed(" \n\t "), "");
    EXPECT_EQ(trimmed(""), "");
    EXPECT_EQ(trimmed("\u200Bx"), "\u200Bx");  // a zero-width space is not white space
    EXPECT_TRUE(isBlank("\u2003\n"));
    EXPECT_FALSE(isBlank(" . "));
}

TEST(Text, LowerCasesAllOfUnicode) {
    EXPECT_EQ(lowercased("STATUS"), "status");
    EXPECT_EQ(lowercased("/HeLp"), "/help");
    EXPECT_EQ(lowercased("\u00C4RGER \u0394"), "\u00E4rger \u03B4");
}

TEST(Text, CountsUserPerceivedCharacters) {
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(characterCount("abc"), 3u);
    // Fifteen code points but five characters, with "\r\n" counting as one.
    EXPECT_EQ(characterCount(thumbsUpMedium + family + germanFlag + eAcute + "\r\n"), 5u);
}

struct CutCase {
    std::string text;
    std::size_t count;
    std::string first;
    std::string last;
};

class CutTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutTest, CutsOnCharacterBoundaries) {
    const auto& c = GetParam();
    EXPECT_EQ(firstCharacters(c.text, c.count), c.first);
    EXPECT_EQ(lastCharacters(c.text, c.count), c.last);
}

// A count of 0 gives empty text, and a count beyond the length gives the whole text.
INSTANTIATE_TEST_SUITE_P(
    Texts, CutTest,
    testing::Values(CutCase{"", 3, "", ""}, CutCase{"abc", 0, "", ""},
                    CutCase{"abc", 5, "abc", "abc"}, CutCase{"abcdef", 2, "ab", "ef"},
                    CutCase{"a" + family + "b", 2, "a" + family, family + "b"},
                    CutCase{thumbsUpMedium + thumbsUpMedium + "x", 1, thumbsUpMedium, "x"},
                    CutCase{"x" + thumbsUpMedium, 1, "x", thumbsUpMedium},
                    // Regional indicators pair up from the start of their run.
                    CutCase{germanFlag + germanFlag + germanFlag, 2, germanFlag + germanFlag,
                            germanFlag + germanFlag},
                    CutCase{eAcute + eAcute, 1, eAcute, eAcute},
                    CutCase{"a\r\nb", 2, "a\r\n", "\r\nb"}));

TEST(Text, KeepsInvalidBytesWithoutCrashing) {
    // Neither 0xFF nor 0xFE can occur in valid UTF-8; each counts as one character, hence 4 below.
    const std::string broken = "ab\xFF\xFE";
    EXPECT_EQ(trimmed(broken), broken);
    EXPECT_EQ(firstCharacters(broken, 2), "ab");
    EXPECT_EQ(characterCount(broken), 4u);
}

}  // namespace
}  // namespace orvane::text
