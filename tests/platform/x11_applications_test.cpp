// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_applications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/linux/gio_desktop_entries.h"
#include "platform/linux/x11_window_control.h"
#include "tests/platform/desktop_session.h"
#include "tests/platform/scratch_folder.h"
#include "tests/platform/x11_test_support.h"

namespace orvane::platform {
namespace {

using orvane::testing::eventually;
using orvane::testing::PidlessProgram;
using orvane::testing::ScratchFolder;
using orvane::testing::X11Probe;
using orvane::testing::Xterm;

// Runs X11Applications against a live desktop with real windows and checks listing, activation,
// the frontmost application and icons. Programs are started first, their windows awaited, and only
// then are they activated or changed. X11Probe reads the X server separately, so a result can be
// compared with what the server says. Windows and the window manager change state in their own
// time, so the tests poll with eventually() until a state is reached and then check the details.
// The expected names rely on the Debian xterm entry being installed at this path.
constexpr const char* xtermEntry = "/usr/share/applications/debian-xterm.desktop";

// Returns a copy, so the result outlives the temporary list that callers pass in. Only the first
// match is seen; duplicates need a separate count.
std::optional<RunningApp> find(const std::vector<RunningApp>& apps, std::int64_t processId) {
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const RunningApp& app) {
        return app.processId == processId;
    });
    return found == apps.end() ? std::nullopt : std::optional(*found);
}

class X11ApplicationsTest : public ::testing::Test {
  protected:
    // gtest constructs the fixture before it calls SetUp, so applications and probe already exist
    // when this check runs.
    void SetUp() override { ORVANE_REQUIRE_DESKTOP(); }

    // Takes a new listing on each call, which is what lets eventually() poll it.
    bool listed(std::int64_t processId) {
        return find(applications.running(), processId).has_value();
    }

    // The order of these members matters: ownFolder is built from scratch, entries from ownFolder
    // and applications from entries. Members are initialised in the order declared, so moving one
    // up would use another before it exists.
    ScratchFolder scratch;
    // A folder of this test's own ahead of the system's, as $XDG_DATA_HOME/applications is.
    std::filesystem::path ownFolder = scratch.path() / "applications";
    // ownFolder is not created here; it first appears when a test writes an entry into it.
    GioDesktopEntries entries{{ownFolder, "/usr/share/applications"}};
    X11Applications applications{entries};
    X11Probe probe;
};

TEST_F(X11ApplicationsTest, ListsEachXtermWithItsDesktopEntry) {
    Xterm first;
    ASSERT_TRUE(eventually([&] { return listed(first.processId()); }));
    // A window that opens after the first listing is seen too.
    Xterm second({"-geometry", "40x10+600+300"});
    ASSERT_TRUE(eventually([&] { return listed(second.processId()); }));

    // Both windows are checked in one listing, so the second must have been added without the
    // first being lost.
    const auto apps = applications.running();
    for (const auto* xterm : {&first, &second}) {
        const auto app = find(apps, xterm->processId());
        ASSERT_TRUE(app);
        EXPECT_EQ(app->localizedName, "XTerm");
        EXPECT_EQ(app->desktopId, "debian-xterm");
        EXPECT_EQ(app->desktopFilePath, xtermEntry);
        EXPECT_EQ(app->iconName, "mini.xterm");
        EXPECT_TRUE(app->regular);
    }
    // find() stops at the first match, so only this count shows that each process is listed once.
    EXPECT_EQ(std::count_if(apps.begin(), apps.end(),
                            [&](const RunningApp& app) {
                                return app.processId == first.processId() ||
                                       app.processId == second.processId();
                            }),
              2);
}

TEST_F(X11ApplicationsTest, LeavesOutThisProgramsOwnWindows) {
    QWidget own;
    own.setWindowTitle("Orvane test window");
    own.resize(300, 200);
    own.show();
    // Waits until the server knows this window; otherwise its absence from the list could just
    // mean that it has not opened yet.
    ASSERT_TRUE(eventually([&] { return probe.windowOf(getpid()).has_value(); }));
    Xterm other;
    // The xterm opens later, so once it is listed the list is recent enough to have included this
    // program's own window.
    ASSERT_TRUE(eventually([&] { return listed(other.processId()); }));
    EXPECT_FALSE(listed(getpid()));

    // Being left out of the list does not hide the program from frontmost(), which must report it
    // under its fixed identifier.
    own.activateWindow();
    ASSERT_TRUE(eventually([&] {
        const auto front = applications.frontmost();
        return front && front->processId == getpid();
    }));
    EXPECT_EQ(applications.frontmost()->desktopId, X11Applications::orvaneIdentifier);
}

TEST_F(X11ApplicationsTest, ActivatesAnApplicationAndFollowsTheFrontmost) {
    Xterm first;
    Xterm second({"-geometry", "40x10+600+300"});
    // window() gives 0 when it finds none, hence the checks before the handles are used.
    const xcb_window_t firstWindow = first.window(probe);
    const xcb_window_t secondWindow = second.window(probe);
    ASSERT_NE(firstWindow, 0u);
    ASSERT_NE(secondWindow, 0u);
    ASSERT_TRUE(
        eventually([&] { return listed(first.processId()) && listed(second.processId()); }));

    // Whichever xterm has the focus at the start, going first, second, first forces at least two
    // real switches and one return to a window activated earlier.
    for (const auto& step :
         {std::pair{&first, firstWindow}, {&second, secondWindow}, {&first, firstWindow}}) {
        const Xterm* xterm = step.first;
        const xcb_window_t window = step.second;
        applications.activate(xterm->processId());
        // The server's active window is checked before frontmost(), so a failure shows whether the
        // activation or the reading of it went wrong.
        EXPECT_TRUE(eventually([&] { return probe.activeWindow() == window; }));
        EXPECT_TRUE(eventually([&] {
            const auto front = applications.frontmost();
            return front && front->processId == xterm->processId();
        }));
        const auto front = applications.frontmost();
        ASSERT_TRUE(front);
        EXPECT_EQ(front->desktopFilePath, xtermEntry);
        EXPECT_TRUE(front->regular);
    }
}

TEST_F(X11ApplicationsTest, RestoresAMinimisedApplicationWhenActivated) {
    Xterm xterm({"-iconic"});
    const xcb_window_t window = xterm.window(probe);
    ASSERT_NE(window, 0u);
    const xcb_atom_t hidden = probe.atom("_NET_WM_STATE_HIDDEN");
    // The window must first be seen hidden. Without this wait, the final check that the state is
    // gone could pass for a window that was never minimised.
    ASSERT_TRUE(eventually([&] {
        const auto states = probe.items(window, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), hidden) != states.end();
    }));
    // A minimised window still counts as a running application.
    ASSERT_TRUE(eventually([&] { return listed(xterm.processId()); }));
    applications.activate(xterm.processId());
    EXPECT_TRUE(eventually([&] { return probe.activeWindow() == window; }));
    // The window manager may publish the new state a moment after the activation.
    EXPECT_TRUE(eventually([&] {
        const auto states = probe.items(window, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), hidden) == states.end();
    }));
}

// The list is kept between rebuilds; these changes must still reach it.
TEST_F(X11ApplicationsTest, FollowsChangesOfWindowsAndEntries) {
    Xterm xterm;
    const xcb_window_t window = xterm.window(probe);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(eventually([&] { return listed(xterm.processId()); }));

    // The window stays open and its process keeps running; the state alone must take it off the
    // list, and clearing the state must bring it back.
    probe.changeState(window, true, "_NET_WM_STATE_SKIP_TASKBAR");
    EXPECT_TRUE(eventually([&] { return !listed(xterm.processId()); }));
    probe.changeState(window, false, "_NET_WM_STATE_SKIP_TASKBAR");
    EXPECT_TRUE(eventually([&] { return listed(xterm.processId()); }));

    // A user's own entry for the same class, in the earlier folder, takes over.
    const auto path = scratch.write("applications/my-terminal.desktop",
                                    "[Desktop Entry]\nType=Application\nName=My Terminal\n"
                                    "Exec=xterm\nIcon=utilities-terminal\nStartupWMClass=XTerm\n");
    // The entry's StartupWMClass equals the xterm's class, which ties the two together. Waiting
    // for the path to change ensures that the name and icon below are read from the new entry.
    EXPECT_TRUE(eventually([&] {
        const auto app = find(applications.running(), xterm.processId());
        return app && app->desktopFilePath == path.string();
    }));
    const auto app = find(applications.running(), xterm.processId());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->localizedName, "My Terminal");
    EXPECT_EQ(app->iconName, "utilities-terminal");
}

// This second instance looks only in the test's own folder, which holds no entries, so the
// system's xterm entry cannot supply the name.
TEST_F(X11ApplicationsTest, NamesAnApplicationWithoutEntryAfterItsClass) {
    GioDesktopEntries none{{ownFolder}};
    X11Applications bare{none};
    Xterm xterm;
    ASSERT_TRUE(eventually([&] { return find(bare.running(), xterm.processId()).has_value(); }));
    const auto app = find(bare.running(), xterm.processId());
    EXPECT_EQ(app->localizedName, "XTerm");
    EXPECT_EQ(app->iconName, "xterm");
    // The identifier and path stay empty, so a caller can tell a name taken from the window from
    // one taken from an entry.
    EXPECT_FALSE(app->desktopId);
    EXPECT_FALSE(app->desktopFilePath);
}

TEST_F(X11ApplicationsTest, GivesTheWindowsOwnIconClosestToTheSizeAsked) {
    Xterm xterm;
    const xcb_window_t window = xterm.window(probe);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(eventually([&] { return listed(xterm.processId()); }));
    // Two images, 2 x 2 and 4 x 4, as a toolkit would publish them.
    std::vector<std::uint32_t> icon{2, 2};
    // Each image is its width, its height and then one ARGB value per pixel, with the next image
    // straight after. Here that makes 2 + 4 + 2 + 16 = 24 values, blue for the small image and
    // green for the large one.
    icon.insert(icon.end(), 4, 0xff0000ff);
    icon.insert(icon.end(), {4, 4});
    icon.insert(icon.end(), 16, 0xff00ff00);
    // With format 32 the length counts 32-bit values, not bytes, so icon.size() is passed as it
    // is.
    xcb_change_property(probe.connection(), XCB_PROP_MODE_REPLACE, window,
                        probe.atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(icon.size()), icon.data());
    // xcb only queues the request; without the flush the property might not reach the server while
    // the test polls.
    xcb_flush(probe.connection());

    // Size 3 lies equally far from 2 and 4, and the larger image must win. Polling for width 4
    // also waits out any icon the window had before.
    EXPECT_TRUE(eventually([&] {
        const auto pixels = applications.windowIcon(xterm.processId(), 3);
        return pixels && pixels->width == 4;
    }));
    const auto large = applications.windowIcon(xterm.processId(), 3);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->height, 4);
    EXPECT_EQ(large->argb, std::vector<std::uint32_t>(16, 0xff00ff00));
    const auto small = applications.windowIcon(xterm.processId(), 2);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 2);
    // A size beyond both images gives the largest one at its own size, neither scaled up nor
    // refused.
    EXPECT_EQ(applications.windowIcon(xterm.processId(), 64)->width, 4);
    EXPECT_FALSE(applications.windowIcon(getpid() + 100000, 16));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct PidlessCase {
    const char* name;
    PidlessProgram::Kind kind;
    const char* className;  // WM_CLASS, which names an application without a desktop entry
    const char* iconName;
};

void PrintTo(const PidlessCase& c, std::ostream* out) {
    *out << c.name;
}

// Xt and Tk programs set no _NET_WM_PID; the X server still knows their process.
class PidlessApplicationTest : public X11ApplicationsTest,
                               public ::testing::WithParamInterface<PidlessCase> {
  protected:
    // gtest sets the parameter before it constructs the fixture, so GetParam() can be used here.
    // The program is therefore started anew for each case.
    PidlessProgram program{GetParam().kind, QStringLiteral("Orvane pidless test")};
    X11WindowControl control;
};

TEST_P(PidlessApplicationTest, IsListedUnderItsProcessAndComesForward) {
    const xcb_window_t window = program.window(probe);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(probe.items(window, "_NET_WM_PID").empty()) << "the case needs a pidless window";
    ASSERT_TRUE(eventually([&] { return listed(program.processId()); }));
    const auto app = find(applications.running(), program.processId());
    EXPECT_EQ(app->localizedName, GetParam().className);
    EXPECT_EQ(app->iconName, GetParam().iconName);
    EXPECT_TRUE(app->regular);

    // Another window takes the focus first; otherwise the program might already be active and
    // activate() would prove nothing.
    Xterm other;
    ASSERT_NE(other.window(probe), 0u);
    ASSERT_TRUE(eventually([&] { return probe.activeWindow() == other.window(probe); }));
    applications.activate(program.processId());
    EXPECT_TRUE(eventually([&] { return probe.activeWindow() == window; }));
    EXPECT_TRUE(eventually([&] {
        const auto front = applications.frontmost();
        return front && front->processId == program.processId() && front->regular;
    }));
    // The keeper finds the focused window by the same key.
    EXPECT_EQ(control.focusedWindow(program.processId()), window);
    // The xterm is running but no longer focused, so asking for its focused window must give
    // nothing.
    EXPECT_FALSE(control.focusedWindow(other.processId()));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, PidlessApplicationTest,
    ::testing::Values(PidlessCase{"Xcalc", PidlessProgram::Kind::xcalc, "XCalc", "xcalc"},
                      PidlessCase{"TkWish", PidlessProgram::Kind::tk, "Wish", "wish"}),
    [](const auto& info) { return std::string(info.param.name); });

// A window that says it runs on another machine: its process ID (and the local end of its
// connection) mean nothing here, so its X client is the application, under a negative key.
TEST_F(X11ApplicationsTest, AWindowOfAnotherMachineIsItsOwnApplication) {
    PidlessProgram program(PidlessProgram::Kind::xcalc, QStringLiteral("Orvane remote test"));
    const xcb_window_t window = program.window(probe);
    ASSERT_NE(window, 0u);
    const std::string machine = "elsewhere.example.org";
    // Replaces the real host name, so the window claims to come from elsewhere although the
    // program runs here. Format 8 makes the length a count of bytes.
    xcb_change_property(probe.connection(), XCB_PROP_MODE_REPLACE, window,
                        XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(machine.size()), machine.data());
    // A single image of 1 x 1: width, height and one pixel, whose colour identifies it below.
    const std::vector<std::uint32_t> icon{1, 1, 0xff336699};
    xcb_change_property(probe.connection(), XCB_PROP_MODE_REPLACE, window,
                        probe.atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(icon.size()), icon.data());
    xcb_flush(probe.connection());

    // The key is not known in advance, so the entry is found by its negative sign and class name
    // and kept for the later calls.
    std::optional<RunningApp> remote;
    ASSERT_TRUE(eventually([&] {
        for (const auto& app : applications.running()) {
            if (app.processId < 0 && app.localizedName == "XCalc")
                remote = app;
        }
        return remote.has_value();
    }));
    // The window must not be listed a second time under the local process that really owns it.
    EXPECT_FALSE(listed(program.processId()));
    EXPECT_TRUE(remote->regular);
    // The negative key has to work wherever a process ID does: here for the icon, then for
    // activation, the frontmost application and the focused window.
    const auto pixels = applications.windowIcon(remote->processId, 16);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->argb, std::vector<std::uint32_t>{0xff336699});

    Xterm other;
    ASSERT_NE(other.window(probe), 0u);
    ASSERT_TRUE(eventually([&] { return probe.activeWindow() == other.window(probe); }));
    applications.activate(remote->processId);
    EXPECT_TRUE(eventually([&] { return probe.activeWindow() == window; }));
    EXPECT_TRUE(eventually([&] {
        const auto front = applications.frontmost();
        return front && front->processId == remote->processId;
    }));
    // A separate object, created after the activation, must resolve the same negative key to the
    // same window.
    X11WindowControl control;
    EXPECT_EQ(control.focusedWindow(remote->processId), window);
}

}  // namespace
}  // namespace orvane::platform
