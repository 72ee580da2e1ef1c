// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/save_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

namespace orvane {
namespace {

// Checks that a state survives the trip through SaveFile::encode and SaveFile::decode, and that
// text breaking the format is refused whole. The table of variants starts from one compact JSON
// text and swaps a single piece of it, so acceptance or refusal can be laid to that piece. Other
// tests build a state in memory, encode it and compare what decode gives back, or hold the result
// against exact texts and fixture files. The helpers for both directions record a failure and hand
// back an empty value, so a test still reaches its own checks. Tests share only constants, so they
// can run in any order.
const std::filesystem::path fixtures = std::filesystem::path(ORVANE_FIXTURES) / "save";

// Binary mode keeps line endings untouched, which matters because some tests compare the encoder's
// output with a fixture byte for byte. A file that cannot be opened yields an empty string rather
// than an exception, so a wrong name shows up as a failed comparison or a refused decode in the
// calling test.
std::string fixture(const std::string& name) {
    std::ifstream in(fixtures / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

OrvaneState decoded(std::string_view bytes) {
    auto result = SaveFile::decode(bytes);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. The failure is recorded here and the caller carries on with a
    // default state.
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().description);
    return result.ok() ? std::move(result).value() : OrvaneState{};
}

// Counterpart of decoded. After a refusal it returns an empty string, which decode refuses in
// turn, so decoded(encoded(state)) reports both steps when the first one fails.
std::string encoded(const OrvaneState& state) {
    auto result = SaveFile::encode(state);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().description);
    return result.ok() ? std::move(result).value() : std::string{};
}

// Meant for literals known to parse, since the value is taken without looking at the outcome
// first. Upper and lower case digits are both accepted.
Uuid uuid(std::string_view text) {
    return Uuid::parse(text).value();
}

// Sets only what the double tests look at. The list goes in as given, unsorted and unchecked, so
// it can carry NaN, negative or huge values to the encoder.
Goal goalDue(std::vector<Instant> due) {
    Goal goal;
    goal.title = "g";
    goal.due = std::move(due);
    return goal;
}

// The title can be replaced so that a test can plant invalid UTF-8 in a history entry. The id "o"
// is no UUID: an entry's id is kept as plain text, while its goalID must parse as an identifier.
Occurrence entryDue(Instant due, std::string title = "t") {
    Occurrence entry;
    entry.id = "o";
    entry.title = std::move(title);
    entry.due = due;
    return entry;
}

// One goal, one history entry and one group, so every record takes part.
constexpr std::string_view base =
    R"({"goals":[{"id":"5A0C3D2E-8F1B-4A6C-9D7E-112233445566","title":"Stretch","daily":true,)"
    R"("fixed":false,"start":540,"end":1020,"count":3,"times":[600],"due":[788918400.0]}],)"
    R"("history":[{"id":"5A0C3D2E-8F1B-4A6C-9D7E-112233445566-1767225600",)"
    R"("goalID":"5A0C3D2E-8F1B-4A6C-9D7E-112233445566","title":"Stretch","due":788918400.0,)"
    R"("notified":false,"claimed":true,"awardedCents":500}],)"
    R"("groups":[{"id":"9E8D7C6B-5A49-4382-A170-FEDCBA987654","name":"Work",)"
    R"("items":["/usr/bin/xterm"],"symbol":"folder.fill"}],)"
    R"("cents":1200,"activeSeconds":12.5,"owned":["mouse"],"equipped":"mouse",)"
    R"("names":{"mouse":"Pip"},"snacks":{"mouse":2},"showBattery":true,"edge":"Bottom"})";

// Owns none of its text. The pointers and views refer to literals or to strings of static storage,
// and a view of a temporary would dangle by the time the test runs.
struct Variant {
    const char* what;
    std::string_view from;  // a piece of base
    std::string_view to;    // what replaces it
    bool accepted;
};

// GoogleTest prints a parameter through this operator when a case fails, so the report names the
// case instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Variant& v) {
    return out << v.what;
}

std::string variantOf(const Variant& v) {
    std::string text(base);
    // Only the first match is replaced, so a piece must be long enough to pick its place.
    // "title":"Stretch" occurs in the goal and in the history entry, and adding ,"due" selects the
    // history entry because the goal's title is followed by "daily". Likewise "due":788918400.0,
    // matches the history entry only, since the goal's due starts with a bracket. An empty piece
    // matches at 0 and changes nothing, which gives the base file itself.
    const auto at = text.find(v.from);
    if (at == std::string::npos) {
        // A piece that does not occur would leave base unchanged, and a case expecting acceptance
        // would then pass without testing anything. Recording a failure here prevents that.
        ADD_FAILURE() << "not in the base file: " << v.from;
        return text;
    }
    return text.replace(at, v.from.size(), v.to);
}

class SaveFileVariants : public testing::TestWithParam<Variant> {};

// Each variant is decoded twice, and both results must match the expected one. Only acceptance is
// compared here; that the two paths also yield equal states is checked on a long history at the
// end.
TEST_P(SaveFileVariants, ReadOrRefusedAsAWhole) {
    const std::string text = variantOf(GetParam());
    const auto result = SaveFile::decode(text);
    // The error is read only when there is one. This comparison also fails when a text is accepted
    // against expectation, and then the result holds a value and no description.
    EXPECT_EQ(result.ok(), GetParam().accepted) << text << "\n"
                                                << (result.ok() ? "" : result.error().description);
    // The in-place path must agree with the copying one.
    std::string padded = text;
    // The copy is not const and has room for at least 64 bytes beyond its text, which is what lets
    // decode work inside the caller's buffer. Without the reserve this would not be sure to
    // exercise the second path.
    padded.reserve(text.size() + 64);
    EXPECT_EQ(SaveFile::decode(padded).ok(), GetParam().accepted);
}

// These three strings live at namespace scope because Variant keeps only views of them. Each
// begins with the piece it replaces, so the known key stays in place and only the addition is on
// trial. Four hundred nines lie far beyond the largest double, about 1.8e308, yet an unknown key's
// value is skipped and the file is still accepted.
const std::string hugeUnknown = R"("edge":"Bottom","x":)" + std::string(400, '9');
// Here the 400 digits belong to a known key that holds a double, so the value has to be converted
// rather than skipped. It is still accepted, unlike 1e400 for activeSeconds: only a whole number
// written in plain digits is brought down to the largest double.
const std::string hugeColour =
    R"("edge":"Bottom","popupColor":{"red":)" + std::string(400, '9') + R"(,"green":0,"blue":0})";

// The brackets balance, so depth is the only reason to refuse this text. With the root object
// around them the arrays reach level 1101, past the limit of 1024, and the limit holds even though
// the key is unknown.
const std::string deepUnknown =
    R"("cents":1200,"deep":)" + std::string(1100, '[') + std::string(1100, ']');

// The rows fix these rules. A required key must be present and not null, while an optional one may
// be null or left out. Integer fields take int64 literals only, so 1.0 and 1e2 are refused
// although they are whole. A repeated known key is refused even if one value is null, but a
// repeated unknown key is ignored. Bad syntax or UTF-8 refuses the file wherever it stands, also
// under unknown keys. Rows with raw bytes use ordinary literals, because a raw string would keep
// \xff as four characters.
INSTANTIATE_TEST_SUITE_P(
    Schema, SaveFileVariants,
    testing::Values(
        Variant{"the base file", "", "", true},
        Variant{"keys in another order", R"("cents":1200,"activeSeconds":12.5,)",
                R"("activeSeconds":12.5,"cents":1200,)", true},
        Variant{"unknown keys at every level", R"("claimed":true,)",
                R"("claimed":true,"snoozed":[1,{"a":null}],)", true},
        Variant{"unknown key at the root", R"("edge":"Bottom")",
                R"("edge":"Bottom","version":{"x":[1.5,-0,"y"]})", true},
        Variant{"missing edge", R"(,"edge":"Bottom")", "", false},
        Variant{"null edge", R"("edge":"Bottom")", R"("edge":null)", false},
        Variant{"missing goals", R"("goals":[{"id":"5A0C3D2E-8F1B-4A6C-9D7E-112233445566")",
                R"("other":[{"id":"5A0C3D2E-8F1B-4A6C-9D7E-112233445566")", false},
        Variant{"history entry without notified", R"("notified":false,)", "", false},
        Variant{"goal without due", R"(,"due":[788918400.0])", "", false},
        Variant{"group without symbol", R"(,"symbol":"folder.fill")", "", false},
        Variant{"optional key null", R"("edge":"Bottom")", R"("edge":"Bottom","pinned":null)",
                true},
        Variant{"awardedCents null", R"("awardedCents":500)", R"("awardedCents":null)", true},
        Variant{"awardedCents left out", R"(,"awardedCents":500)", "", true},
        Variant{"awardedCents a fraction", R"("awardedCents":500)", R"("awardedCents":5.5)", false},
        Variant{"cents 1.0", R"("cents":1200)", R"("cents":1.0)", false},
        Variant{"cents 1e2", R"("cents":1200)", R"("cents":1e2)", false},
        Variant{"cents a text", R"("cents":1200)", R"("cents":"1200")", false},
        Variant{"cents a boolean", R"("cents":1200)", R"("cents":true)", false},
        Variant{"cents the largest int64", R"("cents":1200)", R"("cents":9223372036854775807)",
                true},
        Variant{"cents the smallest int64", R"("cents":1200)", R"("cents":-9223372036854775808)",
                true},
        Variant{"cents above int64", R"("cents":1200)", R"("cents":9223372036854775808)", false},
        Variant{"cents below int64", R"("cents":1200)", R"("cents":-9223372036854775809)", false},
        Variant{"cents above uint64", R"("cents":1200)", R"("cents":18446744073709551616)", false},
        Variant{"cents -0", R"("cents":1200)", R"("cents":-0)", true},
        Variant{"a snack count above uint64", R"("snacks":{"mouse":2})",
                R"("snacks":{"mouse":99999999999999999999999})", false},
        Variant{"a minute below int64", R"("times":[600])", R"("times":[-18446744073709551616])",
                false},
        Variant{"above uint64 under an unknown key", R"("edge":"Bottom")",
                R"("edge":"Bottom","x":18446744073709551616)", true},
        Variant{"below int64 under an unknown key", R"("edge":"Bottom")",
                R"("edge":"Bottom","x":-9223372036854775809)", true},
        Variant{"400 digits under an unknown key", R"("edge":"Bottom")",
                hugeUnknown, true},
        Variant{"above uint64 deep in an unknown key", R"("claimed":true,)",
                R"("claimed":true,"snoozed":[1,{"a":[-99999999999999999999999,0]}],)", true},
        Variant{"above uint64 in a text and after an escaped quote", R"("name":"Work")",
                R"("name":"18446744073709551616\"18446744073709551616","x":18446744073709551616)",
                true},
        Variant{"activeSeconds above uint64", R"("activeSeconds":12.5)",
                R"("activeSeconds":18446744073709551616)", true},
        Variant{"activeSeconds below int64", R"("activeSeconds":12.5)",
                R"("activeSeconds":-9223372036854775809)", true},
        Variant{"a due instant above uint64", R"("due":788918400.0,)",
                R"("due":100000000000000000000000,)", true},
        Variant{"a colour component of 400 digits", R"("edge":"Bottom")",
                hugeColour, true},
        Variant{"above uint64 and malformed elsewhere", R"("edge":"Bottom")",
                R"("edge":"Bottom","x":18446744073709551616,)", false},
        Variant{"a minute with a fraction", R"("times":[600])", R"("times":[600.5])", false},
        Variant{"a null minute", R"("times":[600])", R"("times":[600,null])", false},
        Variant{"activeSeconds a whole number", R"("activeSeconds":12.5)", R"("activeSeconds":12)",
                true},
        Variant{"activeSeconds a huge whole number", R"("activeSeconds":12.5)",
                R"("activeSeconds":18446744073709551615)", true},
        Variant{"activeSeconds a text", R"("activeSeconds":12.5)", R"("activeSeconds":"12.5")",
                false},
        Variant{"activeSeconds beyond double", R"("activeSeconds":12.5)",
                R"("activeSeconds":1e400)", false},
        Variant{"activeSeconds NaN", R"("activeSeconds":12.5)", R"("activeSeconds":NaN)", false},
        Variant{"a due instant as a date text", R"("due":788918400.0,)",
                R"("due":"2026-01-01T00:00:00Z",)", false},
        Variant{"lower-case identifiers", R"("goalID":"5A0C3D2E-8F1B-4A6C-9D7E-112233445566")",
                R"("goalID":"5a0c3d2e-8f1b-4a6c-9d7e-112233445566")", true},
        Variant{"identifier one digit short", R"("goalID":"5A0C3D2E-8F1B-4A6C-9D7E-112233445566")",
                R"("goalID":"5A0C3D2E-8F1B-4A6C-9D7E-11223344556")", false},
        Variant{"identifier with a non-hex digit", R"("id":"9E8D7C6B-5A49-4382-A170-FEDCBA987654")",
                R"("id":"9E8D7C6B-5A49-4382-A170-FEDCBA98765G")", false},
        Variant{"identifier without hyphens", R"("id":"9E8D7C6B-5A49-4382-A170-FEDCBA987654")",
                R"("id":"{9E8D7C6B5A494382A170FEDCBA987654}")", false},
        Variant{"identifier a number", R"("goalID":"5A0C3D2E-8F1B-4A6C-9D7E-112233445566")",
                R"("goalID":5)", false},
        Variant{"title a number", R"("title":"Stretch","due")", R"("title":7,"due")", false},
        Variant{"showBattery a text", R"("showBattery":true)", R"("showBattery":"true")", false},
        Variant{"showBattery a number", R"("showBattery":true)", R"("showBattery":1)", false},
        Variant{"owned a text", R"("owned":["mouse"])", R"("owned":"mouse")", false},
        Variant{"owned holding a number", R"("owned":["mouse"])", R"("owned":["mouse",1])", false},
        Variant{"owned empty", R"("owned":["mouse"])", R"("owned":[])", true},
        Variant{"a name that is not a text", R"("names":{"mouse":"Pip"})", R"("names":{"mouse":1})",
                false},
        Variant{"snacks a text", R"("snacks":{"mouse":2})", R"("snacks":{"mouse":"2"})", false},
        Variant{"snacks 2.0", R"("snacks":{"mouse":2})", R"("snacks":{"mouse":2.0})", false},
        Variant{"a pet named twice", R"("names":{"mouse":"Pip"})",
                R"("names":{"mouse":"Pip","mouse":"Pop"})", false},
        Variant{"a known key twice", R"("cents":1200)", R"("cents":1200,"cents":5)", false},
        Variant{"a known key twice, once null", R"("awardedCents":500)",
                R"("awardedCents":500,"awardedCents":null)", false},
        Variant{"an unknown key twice", R"("cents":1200)", R"("cents":1200,"x":1,"x":2)", true},
        Variant{"a colour without blue", R"("edge":"Bottom")",
                R"("edge":"Bottom","popupColor":{"red":1,"green":0.5})", false},
        Variant{"a colour with a text", R"("edge":"Bottom")",
                R"("edge":"Bottom","panelColor":{"red":1,"green":0.5,"blue":"0"})", false},
        Variant{"iconSize a text", R"("edge":"Bottom")", R"("edge":"Bottom","iconSize":"32")",
                false},
        Variant{"windowGuard a number", R"("edge":"Bottom")", R"("edge":"Bottom","windowGuard":0)",
                false},
        Variant{"pinned holding null", R"("edge":"Bottom")",
                R"("edge":"Bottom","pinned":["/a",null])", false},
        Variant{"a goal that is not an object", R"("goals":[{)", R"("goals":[7,{)", false},
        Variant{"history an object", R"("history":[)", R"("history":{"a":[)", false},
        Variant{"an embedded NUL", R"("name":"Work")", R"("name":"Wo\u0000rk")", true},
        Variant{"a surrogate pair", R"("name":"Work")", R"("name":"\ud83d\ude00")", true},
        Variant{"a lone high surrogate", R"("name":"Work")", R"("name":"\ud83d")", false},
        Variant{"a lone low surrogate", R"("name":"Work")", R"("name":"\ude00x")", false},
        Variant{"a reversed surrogate pair", R"("name":"Work")", R"("name":"\ude00\ud83d")", false},
        Variant{"a raw control character", R"("name":"Work")", "\"name\":\"Wo\trk\"", false},
        Variant{"invalid UTF-8 in a text", R"("name":"Work")", "\"name\":\"Wo\xffrk\"", false},
        Variant{"an overlong slash", R"("name":"Work")", "\"name\":\"\xc0\xaf\"", false},
        Variant{"an encoded surrogate", R"("name":"Work")", "\"name\":\"\xed\xa0\x80\"", false},
        Variant{"invalid UTF-8 in an unknown key", R"("cents":1200)", "\"cents\":1200,\"x\xfe\":1",
                false},
        Variant{"nesting deeper than 1024", R"("cents":1200)", deepUnknown, false},
        Variant{"a trailing comma", R"("edge":"Bottom")", R"("edge":"Bottom",)", false},
        Variant{"a second document", R"("edge":"Bottom"})", R"("edge":"Bottom"}{})", false},
        Variant{"cut short", R"("edge":"Bottom"})", R"("edge":"Bot)", false},
        Variant{"a comment", R"("cents":1200)", R"("cents":1200 /* coins */)", false},
        Variant{"single quotes", R"("edge":"Bottom")", R"('edge':'Bottom')", false},
        Variant{"a byte-order mark", R"({"goals")", "\xef\xbb\xbf{\"goals\"", false}));

// Beyond 64 bits a whole number reads as the double nearest to it, or the largest one; an integer
// field keeps refusing it, and says why.
TEST(SaveFile, HugeWholeNumbersReadAsTheNearestDouble) {
    // Doubles just above 2^64 are 4096 apart, so 2^64 + 1 reads as 2^64, and just beyond -2^63
    // they are 2048 apart, so -2^63 - 1 reads as -2^63. Ordinary rounding would turn 400 nines
    // into infinity, which the encoder refuses to write; clamping to the largest double keeps such
    // a state savable.
    const struct {
        std::string text;
        double expected;
    } cases[] = {{"18446744073709551616", 0x1p64},
                 {"18446744073709551617", 0x1p64},
                 {"-9223372036854775809", -0x1p63},
                 {"100000000000000000000000", 1e23},
                 {"-1" + std::string(30, '0'), -1e30},
                 {std::string(400, '9'), std::numeric_limits<double>::max()},
                 {"-" + std::string(400, '9'), -std::numeric_limits<double>::max()}};
    for (const auto& c : cases) {
        std::string text(base);
        // The first "12.5" in base is the value of activeSeconds, a field that accepts any whole
        // number.
        text.replace(text.find("12.5"), 4, c.text);
        const auto read = SaveFile::decode(text);
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.error().description;
        EXPECT_EQ(read.value().activeSeconds, c.expected) << c.text;
        EXPECT_EQ(read.value().goals.front().due, std::vector<double>{788918400.0})
            << "the rest of the file reads as before";
    }
    // Texts are not numbers, also after an escaped quote.
    std::string named(base);
    // In JSON \\\" is an escaped backslash followed by an escaped quote, so the text goes on and
    // the digits after it still belong to the name. A scan that took that quote for the end of the
    // text would treat those digits as a number and alter them.
    const std::string name = R"(1\"18446744073709551616\\\"-99999999999999999999)";
    // The replacement ends inside the text of x and borrows the closing quote that stood after
    // Work. The bare number under y in the next step makes sure that a number really is out of
    // range in the same file as the digits in texts.
    named.replace(named.find("Work"), 4, name + R"(","x":"99999999999999999999999)");
    named.replace(named.find(R"("edge")"), 0, R"("y":-99999999999999999999999,)");
    const auto read = SaveFile::decode(named);
    ASSERT_TRUE(read.ok()) << read.error().description;
    EXPECT_EQ(read.value().groups.front().name, R"(1"18446744073709551616\"-99999999999999999999)");

    std::string cents(base);
    cents.replace(cents.find("1200"), 4, "18446744073709551616");
    const auto refused = SaveFile::decode(cents);
    ASSERT_FALSE(refused.ok());
    // The digits that activeSeconds accepts are refused for cents, and the message starts with the
    // key. Reading them as 2^64 would give a value that int64 cannot hold.
    EXPECT_EQ(refused.error().description, "cents: the number is out of range");
}

TEST(SaveFile, RefusesWhatIsNotAStateObject) {
    // A default view has a null data pointer, unlike the view of "" in the list below, so both
    // kinds of empty input are covered. Among the listed texts, {} and the one with empty goals
    // are valid JSON and fail only because required keys are absent.
    EXPECT_FALSE(SaveFile::decode(std::string_view{}).ok());
    for (const std::string_view text :
         {"", " ", "[]", "null", "1", R"("x")", "{}", "{", R"({"goals":[]})"}) {
        EXPECT_FALSE(SaveFile::decode(text).ok()) << text;
    }
}

TEST(SaveFile, FixturesReadOrAreRefused) {
    // The file name decides the expected outcome: a prefix of refused- means decode must fail, and
    // any other name means it must succeed. A new fixture is picked up by being placed in the
    // directory, so a name without the prefix promises a readable file.
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
        const std::string name = entry.path().filename().string();
        const bool refused = name.starts_with("refused-");
        const auto result = SaveFile::decode(fixture(name));
        EXPECT_EQ(result.ok(), !refused)
            << name << ": " << (result.ok() ? "" : result.error().description);
    }
}

TEST(SaveFile, ANewStateWritesExactlyTheRequiredKeys) {
    const std::string file = encoded(OrvaneState{});
    // Compared as bytes, so a change in key order, spacing or number format fails here even if the
    // file would still read back equal.
    EXPECT_EQ(file, fixture("new.json"));
    EXPECT_EQ(decoded(file), OrvaneState{});
}

TEST(SaveFile, EveryFieldRoundTripsToTheSameBytes) {
    const std::string file = fixture("rich.json");
    const OrvaneState state = decoded(file);
    // Writing the state back must reproduce the fixture exactly, so the fixture has to stay in the
    // encoder's own layout. The checks below are still needed, because a reader and a writer that
    // swapped the same two fields would also reproduce the bytes.
    EXPECT_EQ(encoded(state), file);

    ASSERT_EQ(state.goals.size(), 2u);
    EXPECT_EQ(state.goals[0].id, uuid("5A0C3D2E-8F1B-4A6C-9D7E-112233445566"));
    EXPECT_EQ(state.goals[0].due, (std::vector<Instant>{788922000.0, 788925600.5}));
    EXPECT_EQ(state.goals[1].title, "Stand up \"now\"");
    EXPECT_EQ(state.goals[1].times, (std::vector<std::int64_t>{480, 1439}));
    ASSERT_EQ(state.history.size(), 2u);
    EXPECT_EQ(state.history[0].awardedCents, 500);
    EXPECT_EQ(state.history[1].awardedCents, std::nullopt);
    EXPECT_EQ(state.history[1].id, "5A0C3D2E-8F1B-4A6C-9D7E-112233445566-1767232800");
    ASSERT_EQ(state.groups.size(), 1u);
    EXPECT_EQ(state.groups[0].name, "Work \u2713");
    EXPECT_EQ(state.groups[0].items.size(), 3u);
    EXPECT_EQ(state.cents, 123456);
    // The largest double below 180, 179.99999999999997. Rounding to fewer digits on either side
    // would turn it into 180.
    EXPECT_EQ(state.activeSeconds, std::nextafter(180.0, 0.0));
    EXPECT_EQ(state.owned, (std::set<std::string>{"cat", "mouse", "owl"}));
    EXPECT_EQ(state.names.at("owl"), std::string("Hoo\nhoo \\ \x01"));
    EXPECT_EQ(state.snacks.at("owl"), 12);
    EXPECT_FALSE(state.showBattery);
    EXPECT_EQ(state.edge, "Left");
    EXPECT_EQ(state.pinned, (std::vector<std::string>{"/usr/share/applications/firefox.desktop"}));
    EXPECT_EQ(state.iconSize, 40.0);
    EXPECT_EQ(state.barOpacity, 0.85);
    // Compares an optional with false, so it passes only if the key was present and false. An
    // absent value would not be equal.
    EXPECT_EQ(state.windowGuard, false);
    // 0.1 + 0.2 is 0.30000000000000004 as a double and differs from 0.3, so the blue component
    // shows that all 17 digits are kept.
    EXPECT_EQ(state.popupColor, (ThemeRGB{0.1, 0.2, 0.1 + 0.2}));
    EXPECT_EQ(state.panelColor, (ThemeRGB{0, 0, 0}));
    ASSERT_TRUE(state.panelAccent.has_value());
    // -0.0 == 0.0 is true, so only the sign bit can show that the minus sign survived.
    EXPECT_TRUE(std::signbit(state.panelAccent->blue));
}

TEST(SaveFile, ReadsLenientlyWhatTheFormatAllows) {
    const OrvaneState state = decoded(fixture("lenient.json"));
    EXPECT_EQ(state.edge, "Top");
    ASSERT_EQ(state.goals.size(), 1u);
    EXPECT_EQ(state.goals[0].id, uuid("5A0C3D2E-8F1B-4A6C-9D7E-112233445566"));
    EXPECT_EQ(state.goals[0].due, (std::vector<Instant>{788922000.0, 788925600.25}));
    ASSERT_EQ(state.history.size(), 2u);
    EXPECT_EQ(state.history[0].awardedCents, std::nullopt);  // null reads as absent
    EXPECT_EQ(state.history[1].awardedCents, 0);             // zero is present
    EXPECT_EQ(state.history[0].goalID, state.goals[0].id);
    EXPECT_EQ(state.activeSeconds, 42.0);
    EXPECT_EQ(state.owned, (std::set<std::string>{"cat", "mouse"}));
    // Each optional is tested for presence, not for its value. A windowGuard of false would count
    // as present here and fail the check.
    EXPECT_FALSE(state.pinned || state.iconSize || state.barOpacity || state.windowGuard ||
                 state.popupColor || state.panelColor || state.panelAccent);

    // Unknown keys and nulls are gone and identifiers are upper case at the next write.
    const std::string file = encoded(state);
    // The newline and the space prove that the output is compact. This works only while no text in
    // the fixture holds a space, as a title of two words would put one into the output. The
    // lower-case start of an identifier must be gone because identifiers are written in upper
    // case.
    for (const char* gone :
         {"version", "future", "colour", "snoozed", "null", "pinned", "5a0c3d2e", "\n", " "}) {
        EXPECT_EQ(file.find(gone), std::string::npos) << gone;
    }
    EXPECT_NE(file.find(R"("goalID":"5A0C3D2E-8F1B-4A6C-9D7E-112233445566")"), std::string::npos);
    EXPECT_NE(file.find(R"("owned":["cat","mouse"])"), std::string::npos);
    EXPECT_EQ(decoded(file), state);
}

TEST(SaveFile, DoublesReadBackBitForBit) {
    // Chosen for the places where printing or parsing tends to lose bits: sums that need 17
    // digits, subnormals such as 1e-320, both ends of the range, both zeros, and whole values at
    // 2^53 and at or above 2^64 that a parser may take for integers.
    const double cases[] = {0.1,
                            0.1 + 0.2,
                            1.0 / 3.0,
                            1e-320,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            0.0,
                            -0.0,
                            3.0,
                            1e20,
                            1e300,
                            9007199254740992.0,
                            18446744073709551616.0,
                            123456789012345680000.0,
                            788918400.0,
                            788918400.5,
                            std::nextafter(788918400.0, 0.0),
                            -1e-7};
    for (const double value : cases) {
        OrvaneState state;
        state.activeSeconds = value;
        state.iconSize = value;
        state.goals.push_back(goalDue({value}));
        state.history.push_back(entryDue(value));
        const OrvaneState back = decoded(encoded(state));
        // Bits are compared because == cannot tell 0.0 from -0.0. A lost iconSize becomes NaN,
        // whose bits match none of the finite cases, so it fails instead of slipping through.
        for (const double read : {back.activeSeconds, back.iconSize.value_or(NAN),
                                  back.goals.at(0).due.at(0), back.history[0].due}) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(value))
                << value;
        }
    }
}

TEST(SaveFile, RandomDoublesReadBackBitForBit) {
    // The seed is fixed and the standard defines this generator's sequence, so a failing value
    // comes up again in every run and on every platform. Reading raw 64-bit patterns as doubles
    // spreads the values over all exponents, which drawing from a numeric range would not.
    std::mt19937_64 bits(20260101);
    OrvaneState state;
    std::vector<Instant> values;
    while (values.size() < 20000) {
        const double value = std::bit_cast<double>(bits());
        // About one pattern in 1024 has an exponent of all ones for either sign pair of 2048, and
        // those are infinities or NaN, which the encoder refuses. One of them would spoil the
        // whole list.
        if (std::isfinite(value))
            values.push_back(value);
    }
    state.goals.push_back(goalDue(values));
    const OrvaneState back = decoded(encoded(state));
    // Checked before the loop because the loop indexes the read list by the length of the written
    // one. The loop then asserts, so a broken conversion stops at its first value instead of
    // reporting up to 20,000.
    ASSERT_EQ(back.goals.at(0).due.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back.goals[0].due[i]),
                  std::bit_cast<std::uint64_t>(values[i]))
            << values[i];
    }
}

TEST(SaveFile, NegativeZeroReadsAsZero) {
    std::string text(base);
    text.replace(text.find(R"("cents":1200)"), 12, R"("cents":-0)");
    // The lengths must cover the searched piece exactly: "activeSeconds": takes 16 characters and
    // 12.5 takes 4, which makes 20. A wrong length would damage the neighbouring text and the file
    // would be refused for another reason.
    text.replace(text.find(R"("activeSeconds":12.5)"), 20, R"("activeSeconds":-0.0)");
    text.replace(text.find(R"("due":[788918400.0])"), 19, R"("due":[-0])");
    const OrvaneState state = decoded(text);
    EXPECT_EQ(state.cents, 0);
    EXPECT_TRUE(std::signbit(state.activeSeconds));
    // A bare -0 is an integer literal to the parser, so only its value survives, not its sign.
    EXPECT_EQ(state.goals.at(0).due, std::vector<Instant>{0.0});
}

TEST(SaveFile, WholeDoublesKeepAFractionOrAnExponent) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0.0"},
                 {-0.0, "-0.0"},
                 {3.0, "3.0"},
                 {1e20, "1e+20"},
                 {1e300, "1e+300"},
                 {788918400.0, "788918400.0"},
                 {788918400.5, "788918400.5"},
                 {18446744073709551616.0, "18446744073709551616.0"}};
    for (const auto& c : cases) {
        OrvaneState state;
        state.activeSeconds = c.value;
        // The comma ends the searched text, so 3.0 cannot match the start of a longer number such
        // as 3.05. It relies on activeSeconds not being the last key of the file.
        EXPECT_NE(encoded(state).find(std::string(R"("activeSeconds":)") + c.text + ","),
                  std::string::npos)
            << c.text;
    }
}

TEST(SaveFile, IdentifiersAreWrittenInUpperCase) {
    OrvaneState state;
    Group group;
    group.id = uuid("9e8d7c6b-5a49-4382-a170-fedcba987654");
    state.groups.push_back(group);
    EXPECT_NE(encoded(state).find(R"("id":"9E8D7C6B-5A49-4382-A170-FEDCBA987654")"),
              std::string::npos);
}

TEST(SaveFile, TextsAreEscapedAndReadBackUnchanged) {
    // The NUL is added as a single character because a literal passed as a C string would end at
    // it. The rest covers the short escapes, control characters without one, DEL, and UTF-8
    // sequences of two, three and four bytes up to U+10FFFF.
    const std::string tricky = std::string("q\" b\\ s/ nl\n cr\r tab\t bs\b ff\f nul") + '\0' +
                               "\x01\x1f\x7f \u00e9 \u20ac \U0001F600 \U0010FFFF \u2028";
    OrvaneState state;
    state.edge = tricky;
    state.names[tricky] = tricky;
    state.snacks[tricky] = 1;
    state.owned.insert(tricky);
    const std::string file = encoded(state);
    for (const char* escape : {R"(q\")", R"(b\\)", R"(\n)", R"(\r)", R"(\t)", R"(\b)", R"(\f)",
                               R"(\u0000)", R"(\u0001)", R"(\u001f)"}) {
        EXPECT_NE(file.find(escape), std::string::npos) << escape;
    }
    EXPECT_EQ(decoded(file), state);
}

TEST(SaveFile, RefusesToWriteInvalidUtf8) {
    // The cases cover stray and cut-off sequences, overlong forms such as c0 80 for NUL, the
    // surrogates U+D800 and U+DFFF, f4 90 80 80 for U+110000, and a five-byte form. The last two
    // begin with valid text, so a check that stops early would miss them.
    for (const std::string_view bad :
         {"\xff", "ab\x80", "\xc3", "\xc0\x80", "\xc1\xbf", "\xe2\x82", "\xe0\x80\x80",
          "\xed\xa0\x80", "\xed\xbf\xbf", "\xf0\x80\x80\x80", "\xf4\x90\x80\x80",
          "\xf8\x88\x80\x80\x80", "\xe2\x82\xac\xe2\x28\xa1", "a long plain text, then \xff"}) {
        // Every state holds the bad text in one place only: a plain field, a map key, a history
        // title, the second item of a group, and an optional list. Had they shared a state, one
        // working check would hide the lack of another.
        std::vector<OrvaneState> states(5);
        states[0].edge = bad;
        states[1].names[std::string(bad)] = "n";
        states[2].history.push_back(entryDue(0, std::string(bad)));
        states[3].groups.push_back(Group{});
        states[3].groups[0].items = {"/a", std::string(bad)};
        states[4].pinned = std::vector<std::string>{std::string(bad)};
        for (const OrvaneState& state : states) {
            const auto result = SaveFile::encode(state);
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().description, "a text is not valid UTF-8");
        }
    }
}

TEST(SaveFile, RefusesToWriteNaNOrInfinity) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        // A plain function pointer is enough because none of the lambdas captures anything; each
        // receives the state and the bad value as arguments.
        void (*spoil)(OrvaneState&, double);
        const char* description;
    } cases[] = {
        {[](OrvaneState& s, double v) { s.activeSeconds = v; },
         "activeSeconds is not a finite number"},
        {[](OrvaneState& s, double v) { s.iconSize = v; }, "iconSize is not a finite number"},
        {[](OrvaneState& s, double v) { s.barOpacity = v; }, "barOpacity is not a finite number"},
        {[](OrvaneState& s, double v) {
             // The bad value is the red component here and the blue one for panelAccent, so a
             // check that looks only at the first component would not pass both.
             s.popupColor = ThemeRGB{v, 0, 0};
         },
         "popupColor is not a finite number"},
        {[](OrvaneState& s, double v) {
             s.panelAccent = ThemeRGB{0, 0, v};
         },
         "panelAccent is not a finite number"},
        {[](OrvaneState& s, double v) {
             // The finite 1 comes first, so the check has to go through the whole list of reminder
             // times.
             s.goals.push_back(goalDue({1, v}));
         },
         "a goal's reminder time is not a finite number"},
        {[](OrvaneState& s, double v) { s.history.push_back(entryDue(v)); },
         "a reminder's due time is not a finite number"},
    };
    for (const auto& c : cases) {
        // All three are needed: a comparison with a limit is false for NaN, and a test against one
        // infinity misses the other.
        for (const double bad : {nan, inf, -inf}) {
            OrvaneState state;
            c.spoil(state, bad);
            const auto result = SaveFile::encode(state);
            ASSERT_FALSE(result.ok()) << c.description;
            EXPECT_EQ(result.error().description, c.description);
        }
    }
}

TEST(SaveFile, LongHistoriesKeepOrderAcrossChunks) {
    OrvaneState state;
    const Uuid goal = uuid("0F2A6B1C-3D4E-4F50-8A9B-CCDDEEFF0011");
    // The flags follow i % 2 and i % 3, so their combination repeats only every six entries, and
    // id, title and due differ in every entry. An entry lost, doubled or moved therefore makes the
    // states unequal.
    for (int i = 0; i < 2000; ++i) {
        state.history.push_back(
            Occurrence{.id = goal.text() + "-" + std::to_string(i),
                       .goalID = goal,
                       .title = "entry " + std::to_string(i),
                       .due = 788918400.0 + 60 * i,
                       .notified = i % 2 == 0,
                       .claimed = i % 3 == 0,
                       .awardedCents = i % 3 == 0 ? std::optional<std::int64_t>(i) : std::nullopt});
    }
    const std::string file = encoded(state);
    EXPECT_EQ(decoded(file), state);

    std::string padded = file;
    padded.reserve(file.size() + 64);
    // Same text, decoded in place. Equality of the whole state is the stronger check, since a text
    // overwritten while still in use could leave the result accepted but wrong.
    auto inPlace = SaveFile::decode(padded);
    ASSERT_TRUE(inPlace.ok());
    EXPECT_EQ(inPlace.value(), state);
}

}  // namespace
}  // namespace orvane
