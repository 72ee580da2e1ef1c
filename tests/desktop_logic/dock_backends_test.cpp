// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dock_backends.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_files.h"
#include "platform/fake/fake_system.h"

namespace orvane {
namespace {

using Arguments = std::vector<std::string>;
using platform::ProcessOutcome;

// Runs the Xfce, GNOME and empty dock backends without a desktop and checks the values they report
// and the commands they send. In the two tool-driven fixtures a fake process runner hands each
// call to a small model of the tool, so a test can look at the model's state as well as at the
// recorded calls. DockSession is driven over all three backends, enter before restore, to show
// that what it changed and stored is put back. The remaining tests cover the choice of backend by
// desktop name and the folders in which tools are looked up.
constexpr const char* xfconfQuery = "/usr/bin/xfconf-query";
constexpr const char* gsettings = "/usr/bin/gsettings";

// xfconf-query over a map of the xfce4-panel channel, printing what the real tool prints.
class SimulatedXfconf {
  public:
    // Kept in the order of the panel array, which need not be number order; while it is empty the
    // /panels query fails.
    std::vector<int> panels;
    std::map<std::string, std::string> properties;

    // After the channel check, the number of arguments tells the forms apart: four read, five with
    // -r remove, nine write a uint. Other forms end in status 1, so a backend that changes its
    // command line fails here instead of passing unnoticed.
    ProcessOutcome operator()(const std::string&, const Arguments& a) {
        if (a.size() < 4 || a[0] != "-c" || a[1] != "xfce4-panel")
            return {1, {}};
        if (a[2] == "-l" && a[3] == "-v") {
            // The listing shows the array without its contents, which is why the panel numbers
            // need a query of their own.
            std::string listing = "/panels                            <<UNSUPPORTED>>\n";
            for (const auto& [name, value] : properties)
                listing += name + "  " + value + "\n";
            return {0, listing};
        }
        const std::string& property = a[3];
        if (a.size() == 4 && property == "/panels") {
            if (panels.empty())
                return {1, {}};
            // The heading contains a number too, the count, which a reader must not take for a
            // panel.
            std::string listing =
                "Value is an array with " + std::to_string(panels.size()) + " items:\n\n";
            for (int panel : panels)
                listing += std::to_string(panel) + "\n";
            return {0, listing};
        }
        const auto found = properties.find(property);
        if (a.size() == 4)
            return found == properties.end() ? ProcessOutcome{1, {}}
                                             : ProcessOutcome{0, found->second + "\n"};
        // Succeeds even when the property is not there, as erase ignores an unknown key.
        if (a.size() == 5 && a[4] == "-r") {
            properties.erase(property);
            return {0, {}};
        }
        if (a.size() == 9 && a[4] == "-n" && a[5] == "-t" && a[6] == "uint" && a[7] == "-s") {
            properties[property] = a[8];
            return {0, {}};
        }
        return {1, {}};
    }
};

// The layout a fresh Xfce session starts with: a top panel and a small dock at the bottom centre
// that hides intelligently.
SimulatedXfconf defaultXfce() {
    SimulatedXfconf xfconf;
    xfconf.panels = {1, 2};
    // Panel 2 at p=10 is the dock. It has no mode entry, so a missing mode has to count as
    // horizontal. Its autohide value 1 is the one the backend calls "intelligently".
    xfconf.properties = {{"/panels/panel-1/position", "p=6;x=0;y=0"},
                         {"/panels/panel-1/size", "26"},
                         {"/panels/panel-2/position", "p=10;x=0;y=0"},
                         {"/panels/panel-2/autohide-behavior", "1"}};
    return xfconf;
}

Arguments xfconf(Arguments rest) {
    rest.insert(rest.begin(), {"-c", "xfce4-panel"});
    return rest;
}

const Arguments listPanels = xfconf({"-p", "/panels"});
const Arguments listProperties = xfconf({"-l", "-v"});
const std::string panel2 = "/panels/panel-2/autohide-behavior";

class XfceDockTest : public testing::Test {
  protected:
    XfceDockTest() {
        // Captures the fixture, not a copy of the model, so properties that a test changes between
        // two calls are seen by the next call.
        processes.respond = [this](const std::string& program, const Arguments& arguments) {
            return simulated(program, arguments);
        };
    }

    SimulatedXfconf simulated = defaultXfce();
    platform::FakeProcesses processes;
    XfceDock dock{processes, xfconfQuery};
};

TEST_F(XfceDockTest, FindsTheBottomPanelOnceAndReadsItsBehaviour) {
    EXPECT_EQ(dock.read(), (ProcessOutcome{0, "intelligently"}));
    EXPECT_EQ(dock.read(), (ProcessOutcome{0, "intelligently"}));
    // Two reads make four calls: two to find the panel, then one query for each read. A search
    // repeated on the second read would make six.
    EXPECT_EQ(processes.argumentLists(),
              (std::vector<Arguments>{listPanels, listProperties, xfconf({"-p", panel2}),
                                      xfconf({"-p", panel2})}));
    for (const auto& call : processes.calls) {
        EXPECT_EQ(call.program, xfconfQuery);
        EXPECT_EQ(call.timeLimit, dockToolTimeLimit);
    }
}

TEST_F(XfceDockTest, SpeaksTheSessionsTexts) {
    // Pairs of the panel's own value and the session's text: 2 is hidden and reads as "1", 0 stays
    // "0", 1 becomes a word, and a number without a meaning here, 7, passes through unchanged.
    for (const auto& [native, text] : std::map<std::string, std::string>{
             {"2", "1"}, {"0", "0"}, {"1", "intelligently"}, {"7", "7"}}) {
        simulated.properties[panel2] = native;
        EXPECT_EQ(dock.read(), (ProcessOutcome{0, text})) << native;
    }
    // Without the property the tool fails, and read must pass the failure on rather than invent a
    // value.
    simulated.properties.erase(panel2);
    EXPECT_NE(dock.read().status, 0);
}

TEST_F(XfceDockTest, WritesUintValuesAndRemovesTheProperty) {
    EXPECT_EQ(dock.hide(), 0);
    EXPECT_EQ(simulated.properties[panel2], "2");
    // Here "false" means not hidden and is written as 0, the same state that read reports as "0".
    EXPECT_EQ(dock.writeBack("false"), 0);
    EXPECT_EQ(simulated.properties[panel2], "0");
    EXPECT_EQ(dock.writeBack("intelligently"), 0);
    EXPECT_EQ(simulated.properties[panel2], "1");
    EXPECT_EQ(dock.writeBack("7"), 0);
    EXPECT_EQ(simulated.properties[panel2], "7");
    EXPECT_EQ(dock.remove(), 0);
    EXPECT_FALSE(simulated.properties.contains(panel2));
    // hide runs first and so pays for the two search calls; the four commands after it reuse the
    // panel it found.
    EXPECT_EQ(
        processes.argumentLists(),
        (std::vector<Arguments>{
            listPanels, listProperties, xfconf({"-p", panel2, "-n", "-t", "uint", "-s", "2"}),
            xfconf({"-p", panel2, "-n", "-t", "uint", "-s", "0"}),
            xfconf({"-p", panel2, "-n", "-t", "uint", "-s", "1"}),
            xfconf({"-p", panel2, "-n", "-t", "uint", "-s", "7"}), xfconf({"-p", panel2, "-r"})}));
}

TEST_F(XfceDockTest, ValuesFromTheSettingsFileMustBeNumbersBeforeTheyReachTheTool) {
    // Finds the panel beforehand. With the calls then cleared, an empty list proves that a refused
    // value starts no tool at all.
    dock.read();
    processes.calls.clear();
    for (const char* value : {"", "-1", "2; rm -rf ~", "1 2", "true", "missing"})
        EXPECT_NE(dock.writeBack(value), 0) << value;
    EXPECT_TRUE(processes.calls.empty());
}

TEST_F(XfceDockTest, WithoutADockPanelNothingIsRead) {
    // Moves the dock to the same top position as panel 1, so no panel is left on the bottom edge.
    simulated.properties["/panels/panel-2/position"] = "p=6;x=0;y=0";
    EXPECT_NE(dock.read().status, 0);
    EXPECT_NE(dock.hide(), 0);
    EXPECT_NE(dock.remove(), 0);
    // Just the two search queries may appear, for hide and remove as well: with no panel found,
    // nothing may be written to a guessed one.
    for (const auto& arguments : processes.argumentLists())
        EXPECT_TRUE(arguments == listPanels || arguments == listProperties);
}

TEST_F(XfceDockTest, AHungToolLeavesTheSessionWithoutADock) {
    processes.respond = [](const std::string&, const Arguments&) {
        return ProcessOutcome{platform::Processes::timedOut, {}};
    };
    // A search that timed out counts as no dock found, so read returns a plain failure status.
    EXPECT_EQ(dock.read().status, 1);
    EXPECT_EQ(processes.calls.size(), 1u);  // the listing timed out: no further question
}

TEST_F(XfceDockTest, TheSessionHidesAndRestoresTheIntelligentDock) {
    platform::FakeSettings settings;
    DockSession session(settings, dock);
    session.enter();
    EXPECT_EQ(simulated.properties[panel2], "2");
    // The setting holds the session's text, not the panel's 1; restore has to translate it back,
    // as the next check shows.
    EXPECT_EQ(settings.text(DockSession::originalKey), "intelligently");
    session.restore();
    EXPECT_EQ(simulated.properties[panel2], "1");
    // Both the marker and the original value must be gone, or a stale value could be written back
    // later.
    EXPECT_TRUE(settings.values.empty());
}

// A panel layout: panels is the raw answer to the /panels query, properties become the lines of
// the listing, and an empty expected means no panel qualifies.
struct PanelCase {
    std::string name;
    std::string panels;
    std::map<std::string, std::string> properties;
    std::optional<int> expected;
};

void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}

class DockPanel : public testing::TestWithParam<PanelCase> {};

TEST_P(DockPanel, IsTheFirstHorizontalPanelOnTheBottomEdge) {
    std::string listing;
    // The map sorts by name, so the listing follows panel names whatever order the panel array
    // has. Four spaces separate name and value here but two in the simulated tool, so the parser
    // cannot count on a fixed width.
    for (const auto& [name, value] : GetParam().properties)
        listing += name + "    " + value + "\n";
    EXPECT_EQ(XfceDock::dockPanel(GetParam().panels, listing), GetParam().expected);
}

// The count stays 2 even in cases that list one panel or four; the panels are the lines after the
// blank one.
const std::string header = "Value is an array with 2 items:\n\n";

// The panel array decides among several candidates: with 9 listed before 2 and both at the bottom,
// 9 wins although the listing names panel 2 first. Panels with mode 1 or 2 are passed over even at
// a bottom position, so in the corner case panel 1 loses to panel 2 with mode 0. Properties of a
// panel missing from the array do not count, and p=1x0 is refused as a whole.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DockPanel,
    testing::Values(
        PanelCase{"defaultLayout",
                  header + "1\n2\n",
                  {{"/panels/panel-1/position", "p=6;x=0;y=0"},
                   {"/panels/panel-2/position", "p=10;x=0;y=0"}},
                  2},
        PanelCase{"everyBottomSnap",
                  header + "3\n4\n5\n6\n",
                  {{"/panels/panel-3/position", "p=4;x=0;y=0"},
                   {"/panels/panel-4/position", "p=8;x=0;y=0"},
                   {"/panels/panel-5/position", "p=12;x=0;y=0"},
                   {"/panels/panel-6/position", "p=10;x=0;y=0"}},
                  3},
        PanelCase{"panelOrderNotNumberOrder",
                  header + "9\n2\n",
                  {{"/panels/panel-2/position", "p=12;x=0;y=0"},
                   {"/panels/panel-9/position", "p=10;x=0;y=0"}},
                  9},
        PanelCase{"verticalPanelInTheBottomLeftCorner",
                  header + "1\n2\n",
                  {{"/panels/panel-1/position", "p=8;x=0;y=0"},
                   {"/panels/panel-1/mode", "1"},
                   {"/panels/panel-2/position", "p=8;x=0;y=0"},
                   {"/panels/panel-2/mode", "0"}},
                  2},
        PanelCase{"deskbarSkipped",
                  header + "1\n",
                  {{"/panels/panel-1/position", "p=12;x=0;y=0"}, {"/panels/panel-1/mode", "2"}},
                  std::nullopt},
        PanelCase{"onlyATopPanel",
                  header + "1\n",
                  {{"/panels/panel-1/position", "p=11;x=0;y=0"}},
                  std::nullopt},
        PanelCase{"floatingPanel",
                  header + "1\n",
                  {{"/panels/panel-1/position", "p=0;x=500;y=1000"}},
                  std::nullopt},
        PanelCase{"removedPanelNotListed",
                  header + "1\n",
                  {{"/panels/panel-1/position", "p=6;x=0;y=0"},
                   {"/panels/panel-2/position", "p=10;x=0;y=0"}},
                  std::nullopt},
        PanelCase{"noPosition", header + "1\n", {{"/panels/panel-1/size", "48"}}, std::nullopt},
        PanelCase{"garbledPosition",
                  header + "1\n",
                  {{"/panels/panel-1/position", "p=1x0;x=0;y=0"}},
                  std::nullopt},
        PanelCase{"noPanels", "", {}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

class GnomeDockTest : public testing::Test {
  protected:
    GnomeDockTest() {
        // Models get, set and reset on a single value. While dockFixed is empty all three fail, as
        // they would without the extension. The model ignores schema and key, so a test has to
        // check those in the recorded arguments.
        processes.respond = [this](const std::string&, const Arguments& a) -> ProcessOutcome {
            if (a.size() == 3 && a[0] == "get")
                return dockFixed ? ProcessOutcome{0, *dockFixed + "\n"} : ProcessOutcome{1, {}};
            if (a.size() == 4 && a[0] == "set" && dockFixed) {
                dockFixed = a[3];
                return {0, {}};
            }
            if (a.size() == 3 && a[0] == "reset" && dockFixed) {
                // In this model the key's default is true, a dock that stays visible.
                dockFixed = "true";
                return {0, {}};
            }
            return {1, {}};
        };
    }

    std::optional<std::string> dockFixed = "true";  // nothing: the extension is not installed
    platform::FakeProcesses processes;
    GnomeDock dock{processes, gsettings};
};

TEST_F(GnomeDockTest, AnUnfixedDockIsAHiddenOne) {
    // The sense is inverted: dock-fixed true is a dock that is not hidden, hence "0", and false
    // gives "1". The tool's trailing newline must not reach the result.
    EXPECT_EQ(dock.read(), (ProcessOutcome{0, "0"}));
    dockFixed = "false";
    EXPECT_EQ(dock.read(), (ProcessOutcome{0, "1"}));
    dockFixed = std::nullopt;
    EXPECT_NE(dock.read().status, 0);
}

TEST_F(GnomeDockTest, RunsGsettingsOnTheDockFixedKey) {
    const std::string schema = "org.gnome.shell.extensions.dash-to-dock";
    EXPECT_EQ(dock.hide(), 0);
    EXPECT_EQ(dockFixed, "false");
    // "false" is the session's text for not hidden, so the key is set to true; the two must not be
    // mixed up.
    EXPECT_EQ(dock.writeBack("false"), 0);
    EXPECT_EQ(dockFixed, "true");
    // Refused before any tool runs: the list below has no call for it.
    EXPECT_NE(dock.writeBack("1"), 0);
    EXPECT_EQ(dock.remove(), 0);
    dock.read();
    EXPECT_EQ(processes.argumentLists(),
              (std::vector<Arguments>{{"set", schema, "dock-fixed", "false"},
                                      {"set", schema, "dock-fixed", "true"},
                                      {"reset", schema, "dock-fixed"},
                                      {"get", schema, "dock-fixed"}}));
    for (const auto& call : processes.calls) {
        EXPECT_EQ(call.program, gsettings);
        EXPECT_EQ(call.timeLimit, dockToolTimeLimit);
    }
}

TEST_F(GnomeDockTest, TheSessionRestoresAFixedDock) {
    platform::FakeSettings settings;
    DockSession session(settings, dock);
    session.enter();
    EXPECT_EQ(dockFixed, "false");
    // Stored as the session's "0", not as the tool's "true"; restore turns it back into dock-fixed
    // true.
    EXPECT_EQ(settings.text(DockSession::originalKey), "0");
    session.restore();
    EXPECT_EQ(dockFixed, "true");
}

TEST(MakeDockBackend, ChoosesByTheCurrentDesktop) {
    platform::FakeProcesses processes;
    platform::FakeFiles files;
    // Names the backend by its dynamic type, as a cast to the wrong class gives null. A "?" would
    // mean a backend that is none of the three.
    const auto kind = [&](const char* desktop) -> std::string {
        const auto backend = makeDockBackend(desktop, processes, files);
        if (dynamic_cast<XfceDock*>(backend.get()) != nullptr)
            return "xfce";
        if (dynamic_cast<GnomeDock*>(backend.get()) != nullptr)
            return "gnome";
        return dynamic_cast<NoDock*>(backend.get()) != nullptr ? "none" : "?";
    };
    EXPECT_EQ(kind("XFCE"), "xfce");
    EXPECT_EQ(kind("xfce"), "xfce");
    EXPECT_EQ(kind("GNOME"), "gnome");
    // The desktop name is a colon-separated list in which a later entry can decide: "ubuntu" says
    // nothing, "GNOME" does. An empty list or one of empty entries falls back to no dock.
    EXPECT_EQ(kind("ubuntu:GNOME"), "gnome");
    EXPECT_EQ(kind("pop:GNOME"), "gnome");
    EXPECT_EQ(kind("KDE"), "none");
    EXPECT_EQ(kind("X-Cinnamon"), "none");
    EXPECT_EQ(kind("GNOME-Flashback:GNOME"), "gnome");
    EXPECT_EQ(kind(""), "none");
    EXPECT_EQ(kind(":"), "none");
}

TEST(MakeDockBackend, RunsToolsFromSystemFoldersOnly) {
    platform::FakeFiles files;
    // With no such file anywhere the /usr/bin path is still returned, so the result is an absolute
    // path and PATH plays no part.
    EXPECT_EQ(systemTool("gsettings", files), "/usr/bin/gsettings");
    // The files are added from the least preferred folder to the most preferred, so each step
    // shows the new one winning: /usr/bin goes before /bin, and /bin before /usr/local/bin.
    files.files["/usr/local/bin/gsettings"] = "";
    EXPECT_EQ(systemTool("gsettings", files), "/usr/local/bin/gsettings");
    files.files["/bin/gsettings"] = "";
    EXPECT_EQ(systemTool("gsettings", files), "/bin/gsettings");
    files.files["/usr/bin/gsettings"] = "";
    EXPECT_EQ(systemTool("gsettings", files), "/usr/bin/gsettings");

    platform::FakeProcesses processes;
    // The backend is a temporary that is gone after this statement; the calls remain in processes.
    // GNOME needs no search first, so one read is one call.
    makeDockBackend("GNOME", processes, files)->read();
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].program, "/usr/bin/gsettings");
}

TEST(NoDock, HidesNothing) {
    platform::FakeSettings settings;
    NoDock dock;
    DockSession session(settings, dock);
    session.enter();
    // With no value to read, the session notes "missing" in place of an original and still sets
    // its marker; restore then clears both.
    EXPECT_EQ(settings.text(DockSession::originalKey), "missing");
    EXPECT_EQ(settings.boolean(DockSession::marker), true);
    session.restore();
    EXPECT_TRUE(settings.values.empty());
}

}  // namespace
}  // namespace orvane
