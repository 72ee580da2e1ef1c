// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>
#include <string_view>

#include "core/json_writer.h"
#include "core/save_file.h"

namespace orvane {

namespace {

// Writes the records in declaration order. Each step returns false on the first value JSON cannot
// hold and leaves the user-facing reason in error_.
class Writer {
  public:
    // One Writer serves one state, since the output only ever grows. After state() returns true
    // call take(), after false takeError().
    explicit Writer(std::size_t expectedSize) : json_(expectedSize) {}

    bool state(const OrvaneState& state);
    std::string take() { return json_.take(); }
    std::string takeError() { return std::move(error_); }

  private:
    bool goal(const Goal& goal);
    bool occurrence(const Occurrence& occurrence);
    bool group(const Group& group);
    bool color(std::string_view key, const ThemeRGB& color, std::string_view what);

    bool text(std::string_view value) {
        return json_.string(value) || fail("a text is not valid UTF-8");
    }
    // what names the value for the message, as in "iconSize is not a finite number". fail() runs
    // only when the writer refuses the value, and its false becomes the result.
    bool number(double value, std::string_view what) {
        return json_.number(value) || fail(std::string(what) + " is not a finite number");
    }
    // Upper case, as Uuid::text() writes it, without building a string per entry.
    void identifier(const Uuid& id) {
        static constexpr char digits[] = "0123456789ABCDEF";
        // 32 hex digits, 4 hyphens and 2 quotes make 38. There is no terminating zero, so the
        // length is passed along explicitly below.
        char quoted[38];
        char* out = quoted;
        *out++ = '"';
        for (std::size_t i = 0; i < id.bytes().size(); ++i) {
            // Hyphens go before bytes 4, 6, 8 and 10, which gives the groups of 8, 4, 4, 4 and 12
            // digits. Each byte then gives two digits, high half first: 0xA7 becomes A7.
            if (i == 4 || i == 6 || i == 8 || i == 10)
                *out++ = '-';
            *out++ = digits[id.bytes()[i] >> 4];
            *out++ = digits[id.bytes()[i] & 0x0F];
        }
        *out++ = '"';
        json_.raw(std::string_view(quoted, sizeof quoted));
    }
    // Takes a vector or a set. A vector keeps its order, which the reader restores; a set comes
    // out sorted, so equal sets give equal text.
    bool texts(const auto& values) {
        json_.raw('[');
        bool first = true;
        for (const auto& value : values) {
            if (!first)
                json_.raw(',');
            first = false;
            if (!text(value))
                return false;
        }
        json_.raw(']');
        return true;
    }

    bool fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    // After a failed step this holds a cut-off object, which must not be taken.
    JsonWriter json_;
    std::string error_;
};

// The keys are literals with their quotes, commas and colons included, so the punctuation depends
// on this exact order. The names must match those in Reader::goal, which requires all nine: one
// renamed or left out here would make the saved file unreadable.
bool Writer::goal(const Goal& goal) {
    json_.raw(R"({"id":)");
    identifier(goal.id);
    json_.raw(R"(,"title":)");
    if (!text(goal.title))
        return false;
    json_.raw(R"(,"daily":)");
    json_.boolean(goal.daily);
    json_.raw(R"(,"fixed":)");
    json_.boolean(goal.fixed);
    json_.raw(R"(,"start":)");
    json_.integer(goal.start);
    json_.raw(R"(,"end":)");
    json_.integer(goal.end);
    json_.raw(R"(,"count":)");
    json_.integer(goal.count);
    json_.raw(R"(,"times":[)");
    for (std::size_t i = 0; i < goal.times.size(); ++i) {
        if (i > 0)
            json_.raw(',');
        json_.integer(goal.times[i]);
    }
    json_.raw(R"(],"due":[)");
    for (std::size_t i = 0; i < goal.due.size(); ++i) {
        if (i > 0)
            json_.raw(',');
        if (!number(goal.due[i], "a goal's reminder time"))
            return false;
    }
    json_.raw("]}");
    return true;
}

bool Writer::occurrence(const Occurrence& occurrence) {
    json_.raw(R"({"id":)");
    if (!text(occurrence.id))
        return false;
    json_.raw(R"(,"goalID":)");
    identifier(occurrence.goalID);
    json_.raw(R"(,"title":)");
    if (!text(occurrence.title))
        return false;
    json_.raw(R"(,"due":)");
    if (!number(occurrence.due, "a reminder's due time"))
        return false;
    json_.raw(R"(,"notified":)");
    json_.boolean(occurrence.notified);
    json_.raw(R"(,"claimed":)");
    json_.boolean(occurrence.claimed);
    // Without an award the key is left out, and the reader then leaves the optional empty. An
    // award of 0 is written and so stays distinct from none.
    if (occurrence.awardedCents) {
        json_.raw(R"(,"awardedCents":)");
        json_.integer(*occurrence.awardedCents);
    }
    json_.raw('}');
    return true;
}

bool Writer::group(const Group& group) {
    json_.raw(R"({"id":)");
    identifier(group.id);
    json_.raw(R"(,"name":)");
    if (!text(group.name))
        return false;
    json_.raw(R"(,"items":)");
    if (!texts(group.items))
        return false;
    json_.raw(R"(,"symbol":)");
    if (!text(group.symbol))
        return false;
    json_.raw('}');
    return true;
}

// key arrives complete with its leading comma, quotes and colon, so a colour cannot be the first
// member of an object. what is the plain name for the message, the same for all three components.
bool Writer::color(std::string_view key, const ThemeRGB& color, std::string_view what) {
    json_.raw(key);
    json_.raw(R"({"red":)");
    if (!number(color.red, what))
        return false;
    json_.raw(R"(,"green":)");
    if (!number(color.green, what))
        return false;
    json_.raw(R"(,"blue":)");
    if (!number(color.blue, what))
        return false;
    json_.raw('}');
    return true;
}

bool Writer::state(const OrvaneState& state) {
    json_.raw(R"({"goals":[)");
    for (std::size_t i = 0; i < state.goals.size(); ++i) {
        if (i > 0)
            json_.raw(',');
        if (!goal(state.goals[i]))
            return false;
    }
    json_.raw(R"(],"history":[)");
    // The callback cannot end forEach early. After the first failure ok turns the remaining visits
    // into no-ops, which also keeps the first failure's message in error_.
    bool ok = true;
    bool first = true;
    state.history.forEach([&](const Occurrence& entry) {
        if (!ok)
            return;
        if (!first)
            json_.raw(',');
        first = false;
        ok = occurrence(entry);
    });
    if (!ok)
        return false;
    json_.raw(R"(],"groups":[)");
    for (std::size_t i = 0; i < state.groups.size(); ++i) {
        if (i > 0)
            json_.raw(',');
        if (!group(state.groups[i]))
            return false;
    }
    json_.raw(R"(],"cents":)");
    json_.integer(state.cents);
    json_.raw(R"(,"activeSeconds":)");
    if (!number(state.activeSeconds, "activeSeconds"))
        return false;
    json_.raw(R"(,"owned":)");
    if (!texts(state.owned))
        return false;
    json_.raw(R"(,"equipped":)");
    if (!text(state.equipped))
        return false;

    // The keys here are data rather than literals, so they go through text() to be quoted and
    // checked like any value. The map is sorted, which keeps the output the same for equal states.
    json_.raw(R"(,"names":{)");
    first = true;
    for (const auto& [pet, name] : state.names) {
        if (!first)
            json_.raw(',');
        first = false;
        if (!text(pet))
            return false;
        json_.raw(':');
        if (!text(name))
            return false;
    }
    json_.raw(R"(},"snacks":{)");
    first = true;
    for (const auto& [pet, count] : state.snacks) {
        if (!first)
            json_.raw(',');
        first = false;
        if (!text(pet))
            return false;
        json_.raw(':');
        json_.integer(count);
    }
    json_.raw(R"(},"showBattery":)");
    json_.boolean(state.showBattery);
    json_.raw(R"(,"edge":)");
    if (!text(state.edge))
        return false;

    // From here on the keys are optional, and an unset one is left out rather than written as
    // null. The keys above are always written because the reader requires them. A pinned list that
    // is set but empty is written as [] and reads back as set.
    if (state.pinned) {
        json_.raw(R"(,"pinned":)");
        if (!texts(*state.pinned))
            return false;
    }
    if (state.iconSize) {
        json_.raw(R"(,"iconSize":)");
        if (!number(*state.iconSize, "iconSize"))
            return false;
    }
    if (state.barOpacity) {
        json_.raw(R"(,"barOpacity":)");
        if (!number(*state.barOpacity, "barOpacity"))
            return false;
    }
    if (state.windowGuard) {
        json_.raw(R"(,"windowGuard":)");
        json_.boolean(*state.windowGuard);
    }
    // The && keeps an unset colour from being dereferenced, and makes the condition true only when
    // a colour that is set could not be written.
    if (state.popupColor && !color(R"(,"popupColor":)", *state.popupColor, "popupColor"))
        return false;
    if (state.panelColor && !color(R"(,"panelColor":)", *state.panelColor, "panelColor"))
        return false;
    if (state.panelAccent && !color(R"(,"panelAccent":)", *state.panelAccent, "panelAccent"))
        return false;
    json_.raw('}');
    return true;
}

// Enough room for the usual file, so the output is allocated once: the history is nearly all of
// it, and an entry holds two texts plus about 150 bytes of keys, identifier and numbers.
std::size_t expectedSize(const OrvaneState& state) {
    // The base covers the settings and other small parts. With 1000 history entries of 60 bytes of
    // text each, the estimate is 4096 + 1000 * (60 + 160) = 224096 bytes.
    std::size_t size = 4096;
    state.history.forEach(
        [&](const Occurrence& entry) { size += entry.id.size() + entry.title.size() + 160; });
    // A goal with a 10-byte title, 3 times and 2 due instants adds 10 + 200 + 24 + 48 = 282. A due
    // instant gets more room than a time because it is a double and can need many digits.
    for (const Goal& goal : state.goals)
        size += goal.title.size() + 200 + 8 * goal.times.size() + 24 * goal.due.size();
    return size;
}

}  // namespace

// Walks the state twice, first to estimate the size and then to write. Any refused value fails the
// whole call, and the partial text goes away with the writer, so a caller gets either a complete
// document or an error.
platform::Result<std::string> SaveFile::encode(const OrvaneState& state) {
    Writer writer(expectedSize(state));
    if (!writer.state(state))
        return platform::Error{writer.takeError()};
    return writer.take();
}

}  // namespace orvane
