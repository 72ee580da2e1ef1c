// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/exact_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::exact_times {
namespace {

struct FieldCase {
    std::string text;
    std::vector<std::int64_t> times;  // what parsed, in order
    std::size_t pieces;
    bool complete;  // good enough for an exact-time goal
};

void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ExactTimesField : public testing::TestWithParam<FieldCase> {};

TEST_P(ExactTimesField, ParsesEveryPiece) {
    const FieldCase& c = GetParam();
    const Parsed parsed = parse(c.text);
    EXPECT_EQ(parsed.times, c.times);
    EXPECT_EQ(parsed.pieces, c.pieces);
    EXPECT_EQ(parsed.complete(), c.complete);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ExactTimesField,
    testing::Values(
        FieldCase{"13:00, 19:00", {780, 1140}, 2, true}, FieldCase{"7:05", {425}, 1, true},
        FieldCase{"9:5", {545}, 1, true}, FieldCase{"00:00,23:59", {0, 1439}, 2, true},
        FieldCase{"24:00", {}, 1, false}, FieldCase{"12:60", {}, 1, false},
        FieldCase{"12", {}, 1, false}, FieldCase{"12:00:00", {}, 1, false},
        FieldCase{"1 2:00", {}, 1, false}, FieldCase{"", {}, 1, false},
        FieldCase{"13:00,", {780}, 2, false}, FieldCase{",", {}, 2, false},
        // Blanks around a piece go; blanks beside the colon make it invalid.
        FieldCase{"  13:00\t,\t 19:00  ", {780, 1140}, 2, true},
        FieldCase{"\u00A013:00\u3000", {780}, 1, true}, FieldCase{"13 :00", {}, 1, false},
        FieldCase{"13: 00", {}, 1, false}, FieldCase{"13:00 , 19 : 00", {780}, 2, false},
        // Line breaks are not blanks.
        FieldCase{"13:00\n", {}, 1, false},
        // The integer parse takes a sign; a negative value is out of range.
        FieldCase{"+9:05", {545}, 1, true}, FieldCase{"9:+05", {545}, 1, true},
        FieldCase{"-1:00", {}, 1, false}, FieldCase{"-0:00", {0}, 1, true},
        FieldCase{"12:-0", {720}, 1, true}, FieldCase{"+:00", {}, 1, false},
        FieldCase{"++9:00", {}, 1, false}, FieldCase{"009:005", {545}, 1, true},
        FieldCase{"99999999999999999999:00", {}, 1, false}, FieldCase{":", {}, 1, false},
        FieldCase{"9:", {}, 1, false}, FieldCase{"1a:00", {}, 1, false},
        FieldCase{"\u0661\u0662:00", {}, 1, false},  // digits other than ASCII
        // Pieces that fail do not stop the ones after them.
        FieldCase{"25:00, 8:30, x, 18:00", {510, 1080}, 4, false},
        FieldCase{"10:00, 10:00", {600, 600}, 2, true}));

TEST(ExactTime, ReadsOnePiece) {
    EXPECT_EQ(parseTime(" 18:45 "), 1125);
    EXPECT_EQ(parseTime("0:0"), 0);
    EXPECT_EQ(parseTime("23:59"), 1439);
    EXPECT_EQ(parseTime("-9223372036854775808:00"), std::nullopt);
    EXPECT_EQ(parseTime(std::string("12:00\0", 6)), std::nullopt);
}

}  // namespace
}  // namespace orvane::exact_times
