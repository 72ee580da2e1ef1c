// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/toplevels.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fake/fake_desktop_entries.h"

namespace orvane::platform {
namespace {

// Replays the calls a compositor makes for its windows into a ToplevelList and checks what
// ToplevelApplications makes of them: one row per application, its key, the active application and
// the window to activate. The list holds the window state and is passed in on each call.
// ToplevelApplications remembers keys and recent use between calls, so tests that compare those
// keep one instance throughout. Properties wait in the list until done, while closed and clear act
// at once. The matcher is indexed from a fake set of desktop entries, where debian-xterm also goes
// by XTerm.
EntryMatcher matcher() {
    FakeDesktopEntries entries;
    entries.all = {sampleEntry("foot"), sampleEntry("debian-xterm", "XTerm"),
                   sampleEntry("org.gnome.Nautilus"), sampleEntry("firefox-esr"),
                   sampleEntry("app.orvane.Orvane")};
    // The entries die when this function returns, so the tests rely on the index not reaching back
    // into them.
    EntryMatcher indexed;
    indexed.index(entries);
    return indexed;
}

// One window described the way compositors send it: the properties, then done.
void describe(ToplevelList& list, std::uint64_t id, const std::string& appId,
              const std::string& title, bool activated = false, bool minimized = false) {
    // Both flags are sent on each call, so describing a window again without them also clears its
    // activation and minimising.
    list.appId(id, appId);
    list.title(id, title);
    list.state(id, activated, minimized);
    list.done(id);
}

// The part of a RunningApp that the table compares. processId is left out because the tests pin
// down no exact key, just its sign and whether it matches another.
struct Shown {
    std::string name;
    std::optional<std::string> desktopId;
    std::string iconName;

    // Lets EXPECT_EQ compare whole vectors, which makes the order of the applications part of the
    // expectation.
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& shown, std::ostream* out) {
        *out << shown.name << " (" << shown.desktopId.value_or("no entry") << ", " << shown.iconName
             << ")";
    }
};

std::vector<Shown> shown(const std::vector<RunningApp>& apps) {
    std::vector<Shown> result;
    // A missing name turns into a visible marker, so it cannot pass for a name that is present but
    // blank.
    for (const auto& app : apps)
        result.push_back({app.localizedName.value_or("<none>"), app.desktopId, app.iconName});
    return result;
}

// events is played into a new list, and apps is the expected outcome in display order.
struct EventsCase {
    const char* name;
    std::function<void(ToplevelList&)> events;
    std::vector<Shown> apps;
};

// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const EventsCase& c, std::ostream* out) {
    *out << c.name;
}

class ToplevelEvents : public ::testing::TestWithParam<EventsCase> {};

TEST_P(ToplevelEvents, GiveOneApplicationPerAppIdNamedByItsEntry) {
    ToplevelList list;
    // The whole script runs before the one describe() call, so a case sees just the final state,
    // not the steps between.
    GetParam().events(list);
    ToplevelApplications apps;
    EXPECT_EQ(shown(apps.describe(list, matcher())), GetParam().apps);
}

// Name and icon both follow the desktop id, so a window calling itself XTerm is expected as
// debian-xterm.
const Shown foot{"Name of foot", "foot", "foot-icon"};
const Shown xterm{"Name of debian-xterm", "debian-xterm", "debian-xterm-icon"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ToplevelEvents,
    ::testing::Values(
        EventsCase{"NativeAndXWaylandWindows",
                   [](ToplevelList& list) {
                       describe(list, 1, "foot", "~");
                       describe(list, 2, "XTerm", "xterm");
                   },
                   {foot, xterm}},
        EventsCase{"TwoWindowsOfOneApplication",
                   [](ToplevelList& list) {
                       // Three windows give two rows, and foot keeps the place of its first window
                       // although its second comes after xterm.
                       describe(list, 1, "foot", "one");
                       describe(list, 2, "XTerm", "xterm");
                       describe(list, 3, "foot", "two");
                   },
                   {foot, xterm}},
        EventsCase{"NothingShowsBeforeItsDone",
                   [](ToplevelList& list) {
                       // Window 1 has its properties but no done, so it must stay hidden while the
                       // complete window 2 is listed.
                       list.appId(1, "foot");
                       list.title(1, "~");
                       describe(list, 2, "XTerm", "xterm");
                   },
                   {xterm}},
        EventsCase{"AClosedWindowGoes",
                   [](ToplevelList& list) {
                       describe(list, 1, "foot", "~");
                       describe(list, 2, "XTerm", "xterm");
                       // No done follows: closing takes effect by itself.
                       list.closed(1);
                   },
                   {xterm}},
        EventsCase{"ClosedBeforeItsDone",
                   [](ToplevelList& list) {
                       // Closing must also discard properties still waiting for their done.
                       list.appId(1, "foot");
                       list.closed(1);
                   },
                   {}},
        EventsCase{"AChangedAppIdAppliesAtDone",
                   [](ToplevelList& list) {
                       describe(list, 1, "XTerm", "xterm");
                       // The new id is left waiting, so the window still counts as XTerm.
                       list.appId(1, "foot");
                   },
                   {xterm}},
        EventsCase{"AppIdSpellings",
                   [](ToplevelList& list) {
                       describe(list, 1, "org.gnome.Nautilus", "Files");
                       // Matching ignores case here, and the row carries the entry's spelling,
                       // firefox-esr, not the window's.
                       describe(list, 2, "Firefox-ESR", "Debian");
                   },
                   {{"Name of org.gnome.Nautilus", "org.gnome.Nautilus", "org.gnome.Nautilus-icon"},
                    {"Name of firefox-esr", "firefox-esr", "firefox-esr-icon"}}},
        EventsCase{"WithoutAnEntry",
                   [](ToplevelList& list) {
                       // No sample entry matches, so the name is the app id as sent, the icon is
                       // that id in lower case and there is no desktop id.
                       describe(list, 1, "Gimp-2.10", "GNU Image");
                       // These two windows are not merged; each gets its own row, named by its
                       // title.
                       describe(list, 2, "", "untitled");
                       describe(list, 3, "", "another");
                   },
                   {{"Gimp-2.10", std::nullopt, "gimp-2.10"},
                    {"untitled", std::nullopt, ""},
                    {"another", std::nullopt, ""}}},
        EventsCase{"ThisProgramIsMarkedWithoutAnEntryToo",
                   [](ToplevelList& list) { describe(list, 1, "app.orvane.Orvane", "Orvane"); },
                   {{"Name of app.orvane.Orvane", "app.orvane.Orvane", "app.orvane.Orvane-icon"}}},
        EventsCase{"TheListFinished",
                   [](ToplevelList& list) {
                       describe(list, 1, "foot", "~");
                       list.clear();
                   },
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToplevelApplications, OwnWindowsAreMarkedEvenWithoutAnEntry) {
    ToplevelList list;
    describe(list, 1, "app.orvane.Orvane", "Orvane");
    ToplevelApplications apps;
    // Nothing was indexed in this matcher, so the desktop id has to be found without an entry.
    const auto described = apps.describe(list, EntryMatcher());
    ASSERT_EQ(described.size(), 1U);
    EXPECT_EQ(described[0].desktopId, std::optional<std::string>("app.orvane.Orvane"));
}

TEST(ToplevelApplications, KeysAreNegativeAndStayTheApplicationsForTheRun) {
    ToplevelList list;
    ToplevelApplications apps;
    const EntryMatcher entries = matcher();
    describe(list, 1, "foot", "~");
    describe(list, 2, "XTerm", "xterm");
    auto first = apps.describe(list, entries);
    ASSERT_EQ(first.size(), 2U);
    // Real process ids are positive, so a negative key cannot be mistaken for one.
    EXPECT_LT(first[0].processId, 0);
    EXPECT_LT(first[1].processId, 0);
    EXPECT_NE(first[0].processId, first[1].processId);

    // foot closes and opens again: the same key; a new application gets one never used.
    list.closed(1);
    // The window id changes from 1 to 7, which shows that the key belongs to the application and
    // not to the window.
    describe(list, 7, "foot", "again");
    describe(list, 8, "org.gnome.Nautilus", "Files");
    const auto later = apps.describe(list, entries);
    ASSERT_EQ(later.size(), 3U);
    // The windows are now 2, 7 and 8, so the order is xterm, foot, Nautilus and the first two keys
    // have swapped places.
    EXPECT_EQ(later[0].processId, first[1].processId);
    EXPECT_EQ(later[1].processId, first[0].processId);
    EXPECT_NE(later[2].processId, first[0].processId);
    EXPECT_NE(later[2].processId, first[1].processId);
    EXPECT_LT(later[2].processId, 0);
}

TEST(ToplevelApplications, FrontmostIsTheActivatedWindowsApplication) {
    ToplevelList list;
    ToplevelApplications apps;
    EXPECT_EQ(apps.activeKey(list), std::nullopt);
    describe(list, 1, "foot", "~", true);
    describe(list, 2, "XTerm", "xterm");
    // describe() has not run on this instance, so keyOf() must supply a key without it.
    const std::int64_t footKey = apps.keyOf(*list.find(1));
    const std::int64_t xtermKey = apps.keyOf(*list.find(2));
    EXPECT_EQ(apps.activeKey(list), footKey);

    // The compositor moves the focus: the new window's state may arrive before the old one's.
    list.state(2, true, false);
    list.done(2);
    // Both windows are activated at this moment, and the one activated later wins.
    EXPECT_EQ(apps.activeKey(list), xtermKey);
    list.state(1, false, false);
    list.done(1);
    EXPECT_EQ(apps.activeKey(list), xtermKey);

    // Nothing focused (a layer surface took the keyboard, or the last window closed).
    list.state(2, false, false);
    list.done(2);
    EXPECT_EQ(apps.activeKey(list), std::nullopt);
}

TEST(ToplevelApplications, ActivationGoesToTheWindowUsedLastElseTheLastListed) {
    ToplevelList list;
    ToplevelApplications apps;
    describe(list, 1, "foot", "one");
    describe(list, 2, "foot", "two");
    describe(list, 3, "XTerm", "xterm", true);
    const std::int64_t foot = apps.keyOf(*list.find(1));
    ASSERT_NE(apps.windowOf(list, foot), nullptr);
    // Neither foot window has been active yet, so the choice falls on the later one, 2.
    EXPECT_EQ(apps.windowOf(list, foot)->id, 2U);

    describe(list, 1, "foot", "one", true);
    describe(list, 3, "XTerm", "xterm", false);
    // Window 1 has lost the focus and is minimised, yet it beats window 2 because it was used
    // last.
    describe(list, 1, "foot", "one", false, true);  // then minimised
    ASSERT_NE(apps.windowOf(list, foot), nullptr);
    EXPECT_EQ(apps.windowOf(list, foot)->id, 1U);
    EXPECT_TRUE(apps.windowOf(list, foot)->minimized);

    list.closed(1);
    list.closed(2);
    // The key outlives its windows, so a lookup with none left has to give null.
    EXPECT_EQ(apps.windowOf(list, foot), nullptr);
}

TEST(ToplevelList, TheGenerationMovesOnlyWithWhatIsShown) {
    ToplevelList list;
    const auto start = list.generation();
    // A pending property alone changes nothing shown, so the counter waits for done.
    list.appId(1, "foot");
    EXPECT_EQ(list.generation(), start);
    list.done(1);
    const auto shown = list.generation();
    EXPECT_NE(shown, start);
    describe(list, 1, "foot", "");  // the same again
    EXPECT_EQ(list.generation(), shown);
    list.title(1, "vim");
    list.done(1);
    EXPECT_NE(list.generation(), shown);
    const auto titled = list.generation();
    // No window has this id, so closing it must leave the counter alone.
    list.closed(42);
    EXPECT_EQ(list.generation(), titled);
}

}  // namespace
}  // namespace orvane::platform
