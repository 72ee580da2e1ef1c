// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "features/shown_notifications.h"
#include "platform/fake/fakes.h"

namespace orvane::text {
namespace {

const std::string thumbsUpMedium = "\U0001F44D\U0001F3FD";
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
const std::string germanFlag = "\U0001F1E9\U0001F1EA";
const std::string eAcute = "e\u0301";

TEST(Text, TrimsUnicodeSpaceAndLineBreaksAtBothEndsOnly) {
    EXPECT_EQ(trimmed("  status \n"), "status");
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
    EXPECT_EQ(characterCount(thumbsUpMedium + family + germanFlag + eAcute + "\r\n"), 5u);
}

struct CutCase {
    std::string text;
    std::size_t count;
    std::string first;
    std::string last;
};

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << "\"" << c.text << "\", " << c.count;
}

class CutTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutTest, CutsOnCharacterBoundaries) {
    const auto& c = GetParam();
    EXPECT_EQ(firstCharacters(c.text, c.count), c.first);
    EXPECT_EQ(lastCharacters(c.text, c.count), c.last);
}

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

struct ShownCase {
    std::string name;
    std::string text;
    std::string shown;  // inside the isolate
};

void PrintTo(const ShownCase& c, std::ostream* out) {
    *out << c.name;
}

class ShownTest : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownTest, IsolatesAndCleansUserText) {
    const std::string once = shown(GetParam().text);
    EXPECT_EQ(once, "\u2068" + GetParam().shown + "\u2069");
    EXPECT_EQ(shown(once), once) << "shown text shows unchanged";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShownTest,
    testing::Values(ShownCase{"Empty", "", ""}, ShownCase{"Plain", "Fluffy", "Fluffy"},
                    ShownCase{"TabAndLineFeedStay", "a\tb\nc", "a\tb\nc"},
                    ShownCase{"ControlsBecomeReplacement",
                              std::string("a\0b\x1B[31m\r\x7F", 10) + "\u0085\u009B",
                              "a\uFFFDb\uFFFD[31m\uFFFD\uFFFD\uFFFD\uFFFD"},
                    ShownCase{"OverrideDropped", "\u202Eevil", "evil"},
                    ShownCase{"EmbeddingsAndIsolatesDropped",
                              "\u202Ax\u202B\u202C\u202Dy\u2066\u2067\u2068\u2069", "xy"},
                    ShownCase{"MarksAndRightToLeftLettersStay", "\u05E9\u05DC\u200F\u05D5\u05DD",
                              "\u05E9\u05DC\u200F\u05D5\u05DD"},
                    ShownCase{"InvalidBytesBecomeReplacement", "ab\xFF", "ab\uFFFD"},
                    ShownCase{"EmojiKept", family + thumbsUpMedium, family + thumbsUpMedium},
                    ShownCase{"ExactlyTheBoundStaysWhole", std::string(shownCharacters, 'x'),
                              std::string(shownCharacters, 'x')},
                    ShownCase{"LongerIsCutAndElided", std::string(shownCharacters + 1, 'x'),
                              std::string(shownCharacters, 'x') + "\u2026"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

TEST(Text, ShowsAHugeTextByItsPrefixOnly) {
    std::string huge;
    for (int i = 0; i < 200'000; ++i)
        huge += family;
    const std::string text = shown(huge);
    EXPECT_EQ(characterCount(text), shownCharacters + 3);  // the isolate's two marks and "…"
    EXPECT_TRUE(text.starts_with("\u2068" + family));
}

TEST(Text, NotificationBodiesGoOutAsShownAndTheRestUnchanged) {
    platform::FakeNotifications desktop;
    ShownNotifications notifications(desktop);
    notifications.post({"Reminder due", "\u202Eevil\x1B", "default", "id-1"});
    ASSERT_EQ(desktop.posted.size(), 1u);
    EXPECT_EQ(desktop.posted[0].body, "\u2068evil\uFFFD\u2069");
    EXPECT_EQ(desktop.posted[0].title, "Reminder due");
    EXPECT_EQ(desktop.posted[0].sound, "default");
    EXPECT_EQ(desktop.posted[0].identifier, "id-1");
    notifications.requestPermission();
    EXPECT_EQ(desktop.permissionRequests, 1);
}

TEST(Text, KeepsInvalidBytesWithoutCrashing) {
    const std::string broken = "ab\xFF\xFE";
    EXPECT_EQ(trimmed(broken), broken);
    EXPECT_EQ(firstCharacters(broken, 2), "ab");
    EXPECT_EQ(characterCount(broken), 4u);
}

}  // namespace
}  // namespace orvane::text
