// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/save_file.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace orvane {

namespace {

namespace dom = simdjson::dom;

// Reads the parsed document into records. Every step returns false on the first problem and
// leaves a short description in error_; the caller then drops the half-built state.
//
// A known key that appears twice in one object, or a key repeated in `names` or `snacks`, makes
// the file unreadable: JSON leaves the meaning of duplicates open, and picking one silently could
// show the user a different value than another reader of the same file would.
class Reader {
  public:
    // Entry point, called once per document. On false, out may already hold some of the fields, so
    // the caller must not use it.
    bool state(dom::element root, OrvaneState& out);
    // Moves the message out, so it is worth calling once, after state() has returned false.
    std::string takeError() { return std::move(error_); }

  private:
    // Calls field(index, value) for every key of the object that is in names, skipping null
    // values of the optional keys; checks that the required keys are all there exactly once.
    template <std::size_t count, class Field>
    bool fields(dom::element element, const std::array<std::string_view, count>& names,
                std::uint32_t required, Field&& field);

    bool goal(dom::element element, Goal& out);
    bool occurrence(dom::element element, Occurrence& out);
    bool group(dom::element element, Group& out);
    bool color(dom::element element, ThemeRGB& out);

    bool integer(dom::element element, std::int64_t& out);
    bool number(dom::element element, double& out);
    bool boolean(dom::element element, bool& out);
    bool text(dom::element element, std::string& out);
    bool identifier(dom::element element, Uuid& out);
    bool array(dom::element element, dom::array& out);
    bool object(dom::element element, dom::object& out);

    template <class T, class Read>
    bool list(dom::element element, std::vector<T>& out, Read&& read);
    template <class T, class Read>
    bool map(dom::element element, std::map<std::string, T>& out, Read&& read);
    bool history(dom::element element, SharedList<Occurrence>& out);
    bool owned(dom::element element, std::set<std::string>& out);

    // Replaces whatever error_ held, so it belongs at the innermost place where a problem is
    // found; within() then adds to the front of the message on the way out. The false it returns
    // lets callers write "test || fail(...)".
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    // Prefixes the message with where the problem is; called on the way out, so the
    // outermost place ends up first ("history: entry 12: due: ...").
    bool within(std::string_view where, std::size_t index) {
        error_.insert(0, std::string(where) + " " + std::to_string(index) + ": ");
        return false;
    }
    bool within(std::string_view where) {
        error_.insert(0, std::string(where) + ": ");
        return false;
    }

    std::string error_;
};

// A mask of the lowest count bits, one per name: allOf(3) is 0b111. Since it covers the front of a
// names array, required keys must stand first there and optional ones last. The shift is done in
// 64 bits so that count = 32 is still defined.
constexpr std::uint32_t allOf(std::size_t count) {
    return static_cast<std::uint32_t>((std::uint64_t{1} << count) - 1);
}

// The one loop behind every fixed-key object. It finds each key's position in names and hands that
// position to field, whose switch or table must follow the same order. Members are visited in file
// order, so the order of keys in the file does not matter.
template <std::size_t count, class Field>
bool Reader::fields(dom::element element, const std::array<std::string_view, count>& names,
                    std::uint32_t required, Field&& field) {
    // seen and required hold one bit per name, so a longer names array would not fit.
    static_assert(count <= 32);
    dom::object object;
    if (!this->object(element, object))
        return false;
    std::uint32_t seen = 0;
    for (const dom::key_value_pair member : object) {
        std::size_t index = 0;
        while (index < count && names[index] != member.key)
            ++index;
        if (index == count)
            continue;  // unknown keys are ignored
        // The bit is set before the null test, so a null counts as an appearance: "edge" given
        // once as null and once as a text is still refused, and so is an optional key given that
        // way.
        const std::uint32_t bit = std::uint32_t{1} << index;
        if (seen & bit)
            return fail(std::string(names[index]) + " appears twice");
        seen |= bit;
        if (member.value.is_null()) {
            if (required & bit)
                return fail(std::string(names[index]) + " is null");
            // A null optional key is the same as an absent one: field is not called and the record
            // keeps its default, an empty optional.
            continue;
        }
        if (!field(index, member.value))
            return within(names[index]);
    }
    // The lowest missing bit is reported, so the message names the first missing key in names
    // order. For a colour without green, required is 0b111 and seen 0b101, which leaves 0b010;
    // countr_zero gives 1, and names[1] is "green".
    if (const std::uint32_t missing = required & ~seen; missing != 0)
        return fail(std::string(names[std::countr_zero(missing)]) + " is missing");
    return true;
}

bool Reader::integer(dom::element element, std::int64_t& out) {
    switch (element.get_int64().get(out)) {
        case simdjson::SUCCESS:
            return true;
        // A whole number from 2^63 to 2^64 - 1: the parser holds it as unsigned, and it does not
        // fit the signed field.
        case simdjson::NUMBER_OUT_OF_RANGE:
            return fail("the number is out of range");
        default:
            // Also a whole number beyond 64 bits, which reaches the reader as a double.
            if (double value = 0; element.get_double().get(value) == simdjson::SUCCESS &&
                                  std::trunc(value) == value &&
                                  std::fabs(value) >= 0x1p63)
                return fail("the number is out of range");
            // Reached by a fraction such as 1.5, but also by 5.0: a number written with a point or
            // an exponent is a double to the parser and is refused even when its value is whole.
            return fail(element.is_number() ? "the number is not a whole number"
                                            : "the value is not a whole number");
    }
}

bool Reader::number(dom::element element, double& out) {
    // A JSON integer is accepted as a double; get_double converts it.
    return element.get_double().get(out) == simdjson::SUCCESS || fail("the value is not a number");
}

bool Reader::boolean(dom::element element, bool& out) {
    return element.get_bool().get(out) == simdjson::SUCCESS || fail("the value is not a boolean");
}

bool Reader::text(dom::element element, std::string& out) {
    std::string_view view;
    if (element.get_string().get(view) != simdjson::SUCCESS)
        return fail("the value is not a text");
    // The view points into memory of the parser, which is gone once decoding ends, so the record
    // needs its own copy.
    out.assign(view);
    return true;
}

bool Reader::identifier(dom::element element, Uuid& out) {
    std::string_view view;
    if (element.get_string().get(view) != simdjson::SUCCESS)
        return fail("the value is not a text");
    const auto parsed = Uuid::parse(view);
    if (!parsed)
        return fail("the value is not a valid identifier");
    out = *parsed;
    return true;
}

bool Reader::array(dom::element element, dom::array& out) {
    return element.get_array().get(out) == simdjson::SUCCESS || fail("the value is not a list");
}

bool Reader::object(dom::element element, dom::object& out) {
    return element.get_object().get(out) == simdjson::SUCCESS || fail("the value is not an object");
}

// Reads a JSON array into a vector; read fills one element and reports its own problem. The entry
// number in the message counts from 0.
template <class T, class Read>
bool Reader::list(dom::element element, std::vector<T>& out, Read&& read) {
    dom::array values;
    if (!array(element, values))
        return false;
    out.clear();
    out.reserve(values.size());
    std::size_t index = 0;
    for (const dom::element value : values) {
        // The element is built in place with its defaults and then filled. A default Goal or Group
        // draws a random id, which the required "id" key overwrites. After a failure the
        // half-filled element stays in out, which is fine only because the whole state is dropped.
        if (!read(value, out.emplace_back()))
            return within("entry", index);
        ++index;
    }
    return true;
}

// Reads an object whose keys are data, such as `names` and `snacks`, so no key is unknown here and
// a null value is not skipped but goes to read, which refuses it.
template <class T, class Read>
bool Reader::map(dom::element element, std::map<std::string, T>& out, Read&& read) {
    dom::object members;
    if (!object(element, members))
        return false;
    out.clear();
    for (const dom::key_value_pair member : members) {
        T value{};
        if (!read(member.value, value))
            return within(member.key);
        // emplace leaves an existing entry alone and returns false in second, which is how a
        // repeated key shows. The value is read first, so a repeat with a bad value is reported as
        // a bad value.
        if (!out.emplace(std::string(member.key), std::move(value)).second)
            return fail(std::string(member.key) + " appears twice");
    }
    return true;
}

// The counterpart of list() for the shared history. Each entry is read completely into a local
// record before it is appended, so the list never receives a partly read one.
bool Reader::history(dom::element element, SharedList<Occurrence>& out) {
    dom::array entries;
    if (!array(element, entries))
        return false;
    out.clear();
    std::size_t index = 0;
    for (const dom::element value : entries) {
        Occurrence entry;
        if (!occurrence(value, entry))
            return within("entry", index);
        out.push_back(std::move(entry));
        ++index;
    }
    return true;
}

bool Reader::owned(dom::element element, std::set<std::string>& out) {
    dom::array ids;
    if (!array(element, ids))
        return false;
    // A fresh state already owns "mouse". Clearing makes the file the sole authority: an empty
    // list in the file gives an empty set.
    out.clear();
    for (const dom::element value : ids) {
        std::string id;
        if (!text(value, id))
            return false;
        out.insert(std::move(id));  // a repeated id collapses
    }
    return true;
}

bool Reader::color(dom::element element, ThemeRGB& out) {
    static constexpr std::array<std::string_view, 3> names{"red", "green", "blue"};
    return fields(element, names, allOf(3), [&](std::size_t index, dom::element value) {
        // The pointers stand in the order of names, so the index of a key picks its component:
        // "blue" is index 2 and fills out.blue.
        double* const components[] = {&out.red, &out.green, &out.blue};
        return number(value, *components[index]);
    });
}

bool Reader::goal(dom::element element, Goal& out) {
    static constexpr std::array<std::string_view, 9> names{
        "id", "title", "daily", "fixed", "start", "end", "count", "times", "due"};
    // The case numbers are positions in names; adding or moving a key means changing both
    // together. The default branch takes the last name, "due", as index never goes past the array.
    return fields(element, names, allOf(9), [&](std::size_t index, dom::element value) {
        switch (index) {
            case 0:
                return identifier(value, out.id);
            case 1:
                return text(value, out.title);
            case 2:
                return boolean(value, out.daily);
            case 3:
                return boolean(value, out.fixed);
            case 4:
                return integer(value, out.start);
            case 5:
                return integer(value, out.end);
            case 6:
                return integer(value, out.count);
            case 7:
                return list(value, out.times, [this](dom::element v, std::int64_t& minute) {
                    return integer(v, minute);
                });
            default:
                return list(value, out.due,
                            [this](dom::element v, Instant& due) { return number(v, due); });
        }
    });
}

bool Reader::occurrence(dom::element element, Occurrence& out) {
    static constexpr std::array<std::string_view, 7> names{
        "id", "goalID", "title", "due", "notified", "claimed", "awardedCents"};
    // Six of the seven keys are required. awardedCents is the last one and lies outside the mask,
    // so an entry may leave it out.
    return fields(element, names, allOf(6), [&](std::size_t index, dom::element value) {
        switch (index) {
            case 0:
                return text(value, out.id);
            case 1:
                return identifier(value, out.goalID);
            case 2:
                return text(value, out.title);
            case 3:
                return number(value, out.due);
            case 4:
                return boolean(value, out.notified);
            case 5:
                return boolean(value, out.claimed);
            default:
                // emplace() makes the optional hold a value and returns a reference for integer()
                // to fill. A null never gets here because fields() skips it, so an optional is
                // filled only when the file has a value for it.
                return integer(value, out.awardedCents.emplace());
        }
    });
}

bool Reader::group(dom::element element, Group& out) {
    static constexpr std::array<std::string_view, 4> names{"id", "name", "items", "symbol"};
    return fields(element, names, allOf(4), [&](std::size_t index, dom::element value) {
        switch (index) {
            case 0:
                return identifier(value, out.id);
            case 1:
                return text(value, out.name);
            case 2:
                return list(value, out.items,
                            [this](dom::element v, std::string& item) { return text(v, item); });
            default:
                return text(value, out.symbol);
        }
    });
}

bool Reader::state(dom::element root, OrvaneState& out) {
    static constexpr std::array<std::string_view, 18> names{
        "goals",    "history",    "groups",      "cents",       "activeSeconds", "owned",
        "equipped", "names",      "snacks",      "showBattery", "edge",          "pinned",
        "iconSize", "barOpacity", "windowGuard", "popupColor",  "panelColor",    "panelAccent"};
    // The parameter hides the member function of the same name, so the call has to go through
    // this. The lambda serves the three optional colours.
    auto readColor = [this](dom::element value, std::optional<ThemeRGB>& color) {
        return this->color(value, color.emplace());
    };
    auto readNumber = [this](dom::element value, std::optional<double>& number) {
        return this->number(value, number.emplace());
    };
    // The first eleven keys, goals to edge, are required; the seven from pinned on are optional. A
    // new key that older save files lack has to join the optional ones at the end, or those files
    // stop loading.
    return fields(root, names, allOf(11), [&](std::size_t index, dom::element value) {
        switch (index) {
            case 0:
                return list(value, out.goals,
                            [this](dom::element v, Goal& g) { return goal(v, g); });
            case 1:
                return history(value, out.history);
            case 2:
                return list(value, out.groups,
                            [this](dom::element v, Group& g) { return group(v, g); });
            case 3:
                return integer(value, out.cents);
            case 4:
                return number(value, out.activeSeconds);
            case 5:
                return owned(value, out.owned);
            case 6:
                return text(value, out.equipped);
            case 7:
                return map(value, out.names,
                           [this](dom::element v, std::string& name) { return text(v, name); });
            case 8:
                return map(value, out.snacks, [this](dom::element v, std::int64_t& count) {
                    return integer(v, count);
                });
            case 9:
                return boolean(value, out.showBattery);
            case 10:
                return text(value, out.edge);
            case 11:
                // An empty list still leaves pinned holding a value, an empty vector, which
                // differs from the empty optional of an absent key.
                return list(value, out.pinned.emplace(),
                            [this](dom::element v, std::string& item) { return text(v, item); });
            case 12:
                return readNumber(value, out.iconSize);
            case 13:
                return readNumber(value, out.barOpacity);
            case 14:
                return boolean(value, out.windowGuard.emplace());
            case 15:
                return readColor(value, out.popupColor);
            case 16:
                return readColor(value, out.panelColor);
            default:
                return readColor(value, out.panelAccent);
        }
    });
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the digits (no sign, no leading zero) name a number above the limit's digits.
bool above(std::string_view digits, std::string_view limit) {
    // Without leading zeros the longer number is the larger one, and at equal length text order is
    // numeric order: "100" is above "99" by length, "300" is above "299" by comparison. No
    // conversion is needed, so the digits may be of any length.
    return digits.size() != limit.size() ? digits.size() > limit.size() : digits > limit;
}

// The parser refuses a whole number below -2^63 or above 2^64 - 1 as malformed, wherever it
// stands, even under a key the reader ignores. The copy returned has each of them written as the
// nearest double in exponent form, which the parser reads as a double: a floating-point field
// then holds the value it names (the largest double beyond that), an integer field still refuses
// it as out of range, and an ignored key stays ignored. Empty when there is no such number.
std::string withHugeWholeNumbersAsDoubles(std::string_view bytes) {
    std::string out;
    // Everything before this position is already in out. It stays 0 until a number is replaced, so
    // it also tells whether there was one.
    std::size_t copied = 0;
    bool inText = false;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (inText) {
            // Skips the character after a backslash, so an escaped quote does not end the text and
            // an escaped backslash does not escape the quote behind it. Digits inside texts must
            // stay as they are.
            if (c == '\\')
                ++at;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"') {
            inText = true;
            continue;
        }
        if (c != '-' && !isDigit(c))
            continue;
        // Takes every character a number can contain, so that 1.5 or 12e30 is seen as one token
        // and fails the test for a whole number, instead of having only its leading digits
        // replaced.
        std::size_t end = at;
        while (end < bytes.size() && (isDigit(bytes[end]) || bytes[end] == '-' ||
                                      bytes[end] == '+' || bytes[end] == '.' ||
                                      bytes[end] == 'e' || bytes[end] == 'E'))
            ++end;
        const std::string_view token = bytes.substr(at, end - at);
        const bool negative = token.front() == '-';
        const std::string_view digits = token.substr(negative ? 1 : 0);
        // A number with a leading zero is either 0 itself or malformed. It is left alone, so the
        // second parse still refuses the malformed one.
        const bool whole = !digits.empty() && digits.front() != '0' &&
                           std::all_of(digits.begin(), digits.end(), isDigit);
        // The limits themselves still fit: -9223372036854775808 and 18446744073709551615 stay. One
        // more, 18446744073709551616, is 2^64 and becomes 1.8446744073709552e+19.
        if (whole && above(digits, negative ? "9223372036854775808" : "18446744073709551615")) {
            // strtod needs a terminated string, which a view into the file is not. The token has
            // no decimal point, so the locale cannot change the result.
            double value = std::strtod(std::string(token).c_str(), nullptr);
            // A number of some 400 digits overflows to infinity, which JSON cannot write; the
            // largest double with the same sign takes its place.
            if (std::isinf(value))
                value = std::copysign(std::numeric_limits<double>::max(), value);
            // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24
            // characters, so the conversion fits.
            std::array<char, 32> text{};
            const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                               std::chars_format::scientific);
            out.append(bytes.substr(copied, at - copied));
            out.append(text.data(), written.ptr);
            copied = end;
        }
        // The loop's own step moves on to end. The token has at least the character at its start,
        // so this never goes backwards.
        at = end - 1;
    }
    if (copied == 0)
        return {};
    out.append(bytes.substr(copied));
    return out;
}

// The common end of every decode path. The element refers to memory of the parser that made it, so
// the caller's parser must stay alive until this returns; the finished state holds its own copies.
platform::Result<OrvaneState> decodeParsed(simdjson::simdjson_result<dom::element> parsed) {
    dom::element root;
    if (const auto error = parsed.get(root); error != simdjson::SUCCESS)
        return platform::Error{std::string("the file is not valid JSON: ") +
                               simdjson::error_message(error)};
    OrvaneState state;
    Reader reader;
    if (!reader.state(root, state))
        return platform::Error{reader.takeError()};
    return state;
}

}  // namespace

platform::Result<OrvaneState> SaveFile::decode(std::string_view bytes) {
    if (bytes.empty())
        return platform::Error{"the file is empty"};
    // The parser reads up to SIMDJSON_PADDING bytes past the end, so it copies the bytes into a
    // padded buffer of its own first.
    dom::parser parser;
    auto parsed = parser.parse(bytes.data(), bytes.size(), true);
    if (parsed.error() == simdjson::NUMBER_ERROR) {
        // Only a file that has such a number pays for the second look.
        if (const std::string rewritten = withHugeWholeNumbersAsDoubles(bytes); !rewritten.empty())
            return decodeParsed(parser.parse(rewritten.data(), rewritten.size(), true));
    }
    // Also reached when the number error had another cause, such as 1.2.3: nothing was rewritten,
    // and the first parse's error is reported.
    return decodeParsed(parsed);
}

platform::Result<OrvaneState> SaveFile::decode(const std::string& bytes) {
    // The short capacity test decides between parsing in place and the copying overload. An empty
    // string goes there too, for its message. The explicit string_view selects that overload;
    // passing bytes itself would call this function again.
    if (bytes.empty() || bytes.capacity() - bytes.size() < simdjson::SIMDJSON_PADDING)
        return decode(std::string_view(bytes));
    dom::parser parser;
    auto parsed = parser.parse(simdjson::padded_string_view(bytes));
    // Starts over with the copying overload, which parses again and rewrites numbers that are too
    // large. Only files with a number error take this longer way.
    if (parsed.error() == simdjson::NUMBER_ERROR)
        return decode(std::string_view(bytes));
    return decodeParsed(parsed);
}

}  // namespace orvane
