// SPDX-License-Identifier: GPL-3.0-or-later
// The real orvane and pivlo programs in the shared test desktop (Xvfb 1440x900, openbox, a
// private session bus): the bar's window, the window keeper, Pivlo and the quit paths.

#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QThread>
#include <functional>
#include <memory>

#include "tests/platform/desktop_session.h"
#include "tests/platform/private_bus.h"
#include "tests/platform/x11_test_support.h"
#include "tests/shell/orvane_process.h"
#include "tests/shell/shell_support.h"

namespace orvane::testing {
namespace {

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ORVANE_REQUIRE_DESKTOP();
        probe = std::make_unique<X11Probe>();
    }

    std::unique_ptr<X11Probe> probe;
};

struct EdgeCase {
    const char* edge;
    Frame expected;  // on the test desktop's 1440x900 screen without panels
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.edge;
}

class BarEdgeTest : public ShellTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(BarEdgeTest, TheBarIsADockWindowAlongItsEdge) {
    OrvaneProcess orvane;
    OrvaneState state;
    state.edge = GetParam().edge;
    orvane.writeState(state);
    ASSERT_TRUE(orvane.start());
    const auto bar = barOf(*probe, orvane);
    ASSERT_TRUE(bar) << "no dock window of orvane appeared";

    std::optional<Frame> frame;
    EXPECT_TRUE(eventually([&] {
        return (frame = clientFrame(*probe, *bar)) == GetParam().expected;
    })) << (frame ? ::testing::PrintToString(*frame) : "no frame");
    EXPECT_EQ(probe->items(*bar, "_NET_WM_DESKTOP"), std::vector<std::uint32_t>{0xFFFFFFFF});
    const auto states = probe->items(*bar, "_NET_WM_STATE");
    EXPECT_TRUE(contains(states, probe->atom("_NET_WM_STATE_ABOVE")));
    EXPECT_TRUE(contains(states, probe->atom("_NET_WM_STATE_SKIP_TASKBAR")));
    EXPECT_EQ(orvane.terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, BarEdgeTest,
                         ::testing::Values(EdgeCase{"Bottom", {0, 846, 1440, 54}},
                                           EdgeCase{"Top", {0, 0, 1440, 54}},
                                           EdgeCase{"Left", {0, 0, 54, 900}},
                                           EdgeCase{"Right", {1386, 0, 54, 900}},
                                           EdgeCase{"left", {0, 846, 1440, 54}}),
                         [](const auto& info) {
                             return std::string(info.param.edge) == "left"
                                        ? std::string("LowerCaseLeft")
                                        : std::string(info.param.edge);
                         });

// Puts an xterm's frame so that its bottom reaches 40 points under a bottom bar.
class KeeperTest : public ShellTest {
  protected:
    void startOrvane(bool guard) {
        OrvaneState state;
        if (!guard)
            state.windowGuard = false;
        orvane.writeState(state);
        ASSERT_TRUE(orvane.start());
        ASSERT_TRUE(barOf(*probe, orvane));
    }

    xcb_window_t openXterm() {
        const auto window = xterm.window(*probe);
        EXPECT_NE(window, 0u);
        xdotool({"windowactivate", "--sync", QString::number(window)});
        return window;
    }

    // Moves the window so that its frame ends 40 points below the top of the bar. The keeper
    // may move it back before it is seen there, so only the request is checked.
    void pushUnderTheBar(xcb_window_t window) {
        const auto frame = outerFrame(*probe, window);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(xdotool({"windowmove", QString::number(window), "100",
                             QString::number(846 + 40 - frame->height)}));
    }

    bool clearOfTheBar(xcb_window_t window) {
        const auto frame = outerFrame(*probe, window);
        return frame && frame->y + frame->height <= 846;
    }

    // True when the window stays under the bar for the whole time.
    bool staysUnderTheBar(xcb_window_t window, int milliseconds) {
        return !eventually([&] { return clearOfTheBar(window); }, milliseconds);
    }

    OrvaneProcess orvane;
    Xterm xterm{{"-geometry", "80x24+100+100"}};
};

TEST_F(KeeperTest, AWindowUnderTheBarMovesOutOnlyAfterTheButtonIsReleased) {
    startOrvane(true);
    const auto window = openXterm();
    // The press lands on the xterm: a press on the desktop would take the focus from it.
    ASSERT_TRUE(xdotool({"mousemove", "300", "200"}));
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    pushUnderTheBar(window);
    EXPECT_TRUE(staysUnderTheBar(window, 1500)) << "moved while the button was held";
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    // Within a tick or two of the release; a loaded machine gets some slack.
    EXPECT_TRUE(eventually([&] { return clearOfTheBar(window); }, 2000));
    const auto frame = outerFrame(*probe, window);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->x, 100) << "only the smallest move, along one axis";
}

TEST_F(KeeperTest, FullScreenAndMinimisedWindowsAreLeftAlone) {
    startOrvane(true);
    const auto window = openXterm();
    pushUnderTheBar(window);
    ASSERT_TRUE(eventually([&] { return clearOfTheBar(window); }, 3000));

    probe->changeState(window, true, "_NET_WM_STATE_FULLSCREEN");
    ASSERT_TRUE(eventually([&] {
        const auto frame = clientFrame(*probe, window);
        return frame && frame->height == 900;
    }));
    EXPECT_TRUE(staysUnderTheBar(window, 1500));
    probe->changeState(window, false, "_NET_WM_STATE_FULLSCREEN");

    pushUnderTheBar(window);
    ASSERT_TRUE(eventually([&] { return clearOfTheBar(window); }, 3000));
    pushUnderTheBar(window);  // it is corrected again at once; minimise it right after
    xdotool({"windowminimize", QString::number(window)});
    const auto before = outerFrame(*probe, window);
    QThread::msleep(1500);
    EXPECT_EQ(outerFrame(*probe, window), before);
}

TEST_F(KeeperTest, WithTheGuardOffNothingMoves) {
    startOrvane(false);
    const auto window = openXterm();
    pushUnderTheBar(window);
    ASSERT_TRUE(eventually([&] { return !clearOfTheBar(window); }));
    EXPECT_TRUE(staysUnderTheBar(window, 1500));
}

struct PidlessKeeperCase {
    const char* name;
    PidlessProgram::Kind kind;
};

void PrintTo(const PidlessKeeperCase& c, std::ostream* out) {
    *out << c.name;
}

// Xt and Tk windows carry no _NET_WM_PID; the keeper finds their process all the same.
class PidlessKeeperTest : public KeeperTest,
                          public ::testing::WithParamInterface<PidlessKeeperCase> {};

TEST_P(PidlessKeeperTest, AWindowWithoutProcessPropertyIsMovedOffTheBar) {
    startOrvane(true);
    PidlessProgram program(GetParam().kind, QStringLiteral("Orvane keeper test"));
    const xcb_window_t window = program.window(*probe);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(probe->items(window, "_NET_WM_PID").empty());
    xdotool({"windowactivate", "--sync", QString::number(window)});
    pushUnderTheBar(window);
    EXPECT_TRUE(eventually([&] { return clearOfTheBar(window); }, 3000));
    const auto frame = outerFrame(*probe, window);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->x, 100) << "only the smallest move, along one axis";
}

INSTANTIATE_TEST_SUITE_P(Programs, PidlessKeeperTest,
                         ::testing::Values(PidlessKeeperCase{"Xcalc", PidlessProgram::Kind::xcalc},
                                           PidlessKeeperCase{"TkWish", PidlessProgram::Kind::tk}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dock panel is never the active window; its hover help shows all the same. With nothing
// pinned, the first tile of the strip is xcalc's, a program without _NET_WM_PID.
TEST_F(ShellTest, HoveringARunningTileShowsItsToolTip) {
    OrvaneProcess orvane;
    OrvaneState state;
    state.pinned = std::vector<std::string>{};
    orvane.writeState(state);
    ASSERT_TRUE(orvane.start());
    ASSERT_TRUE(barOf(*probe, orvane));
    PidlessProgram xcalc(PidlessProgram::Kind::xcalc, QStringLiteral("Orvane hover test"),
                         QStringLiteral("+300+200"));
    ASSERT_NE(xcalc.window(*probe), 0u);

    // The first tile's centre: the bar's padding, the menu and search faces, the separator and
    // the strip's own padding before it. The running list follows the store's 5-second tick,
    // so the pointer comes back until the tile is there.
    const int tileX = 8 + 44 + 8 + 44 + 8 + 1 + 8 + 2 + 37 / 2;
    const int tileY = 846 + 54 / 2;
    std::optional<Frame> tip;
    EXPECT_TRUE(eventually(
        [&] {
            // Entering the bar is not enough: a tool tip waits for the pointer to move in it.
            xdotool({"mousemove", "700", "500"});
            xdotool({"mousemove", QString::number(tileX - 1), QString::number(tileY)});
            xdotool({"mousemove", QString::number(tileX), QString::number(tileY)});
            return eventually(
                [&] { return (tip = toolTipOf(*probe, orvane.processId())).has_value(); }, 1500);
        },
        15'000));
    ASSERT_TRUE(tip) << "no tool tip window of orvane appeared";
    EXPECT_LT(std::abs(tip->x - tileX), 60) << ::testing::PrintToString(*tip);
    EXPECT_LT(std::abs(tip->y - tileY), 60) << ::testing::PrintToString(*tip);
    xdotool({"mousemove", "700", "500"});
    EXPECT_TRUE(eventually([&] { return !toolTipOf(*probe, orvane.processId()); }));
    EXPECT_EQ(orvane.terminate(), 0);
}

int runPivlo(QStringList extraEnvironment = {}) {
    QProcess pivlo;
    pivlo.setProgram(QStringLiteral(ORVANE_BINARY_DIR "/pivlo"));
    pivlo.setStandardOutputFile(QProcess::nullDevice());
    pivlo.setStandardErrorFile(QProcess::nullDevice());
    pivlo.start();
    if (!pivlo.waitForFinished(10'000)) {
        pivlo.kill();
        return -1;
    }
    return pivlo.exitStatus() == QProcess::NormalExit ? pivlo.exitCode() : -1;
}

TEST_F(ShellTest, PivloBringsTheOnePlannerWindowForward) {
    OrvaneProcess orvane;
    ASSERT_TRUE(orvane.start());
    ASSERT_TRUE(barOf(*probe, orvane));
    for (int launch = 0; launch < 2; ++launch) {
        EXPECT_EQ(runPivlo(), 0);
        EXPECT_TRUE(eventually([&] {
            const auto planners = windowsNamed(*probe, orvane.processId(), "Pivlo");
            return planners.size() == 1 && probe->activeWindow() == planners[0];
        })) << "launch "
            << launch;
        // Something else takes the front before the second launch.
        if (launch == 0) {
            Xterm other;
            const auto window = other.window(*probe);
            xdotool({"windowactivate", "--sync", QString::number(window)});
        }
    }
    EXPECT_EQ(windowsNamed(*probe, orvane.processId(), "Pivlo").size(), 1u);
}

TEST_F(ShellTest, PivloWithoutOrvaneExplainsAndExits) {
    QProcess pivlo;
    pivlo.setProgram(QStringLiteral(ORVANE_BINARY_DIR "/pivlo"));
    pivlo.setStandardOutputFile(QProcess::nullDevice());
    pivlo.setStandardErrorFile(QProcess::nullDevice());
    pivlo.start();
    ASSERT_TRUE(pivlo.waitForStarted());
    std::vector<xcb_window_t> alerts;
    ASSERT_TRUE(eventually(
        [&] { return !(alerts = windowsNamed(*probe, pivlo.processId(), "Pivlo")).empty(); }));
    EXPECT_TRUE(pivlo.state() == QProcess::Running) << "the alert waits for the user";
    // Return answers the alert once it has the focus; a busy machine may map it before that.
    for (int attempt = 0; attempt < 5 && pivlo.state() == QProcess::Running; ++attempt) {
        xdotool({"windowactivate", "--sync", QString::number(alerts[0])});
        xdotool({"key", "Return"});
        pivlo.waitForFinished(1000);
    }
    ASSERT_EQ(pivlo.state(), QProcess::NotRunning);
    EXPECT_EQ(pivlo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pivlo.exitCode(), 0);
}

// Answers the process's alert of that title with Return, once the alert has the focus; true when
// the process then ended.
bool answerAlert(const X11Probe& probe, std::int64_t processId, const char* title,
                 const std::function<bool()>& ended) {
    std::vector<xcb_window_t> alerts;
    if (!eventually([&] { return !(alerts = windowsNamed(probe, processId, title)).empty(); }))
        return false;
    // A busy machine may map it before it takes the keyboard.
    for (int attempt = 0; attempt < 5 && !ended(); ++attempt) {
        xdotool({"windowactivate", "--sync", QString::number(alerts[0])});
        xdotool({"key", "Return"});
        eventually(ended, 1000);
    }
    return ended();
}

QProcessEnvironment busAt(const QString& address) {
    QProcessEnvironment environment;
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
    return environment;
}

// The session lock keeps a second Orvane from running beside the first where no bus can.
TEST_F(ShellTest, WithoutABusASecondStartSaysOrvaneIsRunningAndLeaves) {
    const QProcessEnvironment noBus = busAt(QStringLiteral("unix:path=/nonexistent/bus"));
    OrvaneProcess first;
    ASSERT_TRUE(first.start(noBus));
    ASSERT_TRUE(barOf(*probe, first));

    QProcessEnvironment sameHome = first.homeEnvironment();
    sameHome.insert(noBus);
    OrvaneProcess second;
    ASSERT_TRUE(second.start(sameHome));
    EXPECT_TRUE(answerAlert(*probe, second.processId(), "Orvane", [&] { return !second.running(); }))
        << "the second start shows a small alert and leaves";
    EXPECT_EQ(second.terminate(), 1);
    EXPECT_NE(second.log().find("Orvane is already running."), std::string::npos) << second.log();
    EXPECT_TRUE(first.running());
    EXPECT_EQ(first.terminate(), 0);
}

// A bus daemon that is stopped takes connections and never answers them.
TEST_F(ShellTest, AStoppedBusMakesPivloAndOrvaneGiveUpAndSaySo) {
    PrivateBus bus;
    ORVANE_REQUIRE_BUS(bus);
    ASSERT_EQ(::kill(static_cast<pid_t>(bus.processId()), SIGSTOP), 0);

    QProcess pivlo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(busAt(bus.address()));
    pivlo.setProcessEnvironment(environment);
    pivlo.setProgram(QStringLiteral(ORVANE_BINARY_DIR "/pivlo"));
    pivlo.setStandardOutputFile(QProcess::nullDevice());
    pivlo.start();
    ASSERT_TRUE(pivlo.waitForStarted());
    EXPECT_TRUE(answerAlert(*probe, pivlo.processId(), "Pivlo",
                            [&] { return pivlo.state() == QProcess::NotRunning; }));
    if (pivlo.state() != QProcess::NotRunning) {
        pivlo.kill();
        pivlo.waitForFinished();
    }
    EXPECT_EQ(pivlo.exitCode(), 1);
    EXPECT_EQ(pivlo.readAllStandardError().trimmed().split('\n').last(),
              QByteArray("Pivlo cannot reach Orvane: the session bus does not answer."));

    OrvaneProcess orvane;
    ASSERT_TRUE(orvane.start(busAt(bus.address())));
    EXPECT_TRUE(answerAlert(*probe, orvane.processId(), "Orvane", [&] { return !orvane.running(); }));
    EXPECT_EQ(orvane.terminate(), 1);
    EXPECT_NE(orvane.log().find("Orvane cannot start: the session bus does not answer."),
              std::string::npos)
        << orvane.log();
    ::kill(static_cast<pid_t>(bus.processId()), SIGCONT);
}

TEST_F(ShellTest, ASecondStartOpensTheSettingsOfTheFirstAndLeaves) {
    OrvaneProcess first;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(barOf(*probe, first));
    OrvaneProcess second;
    ASSERT_TRUE(second.start());
    EXPECT_TRUE(second.waitForExit(5000));
    EXPECT_EQ(second.terminate(), 0);
    EXPECT_TRUE(first.running());
    xcb_window_t settings = XCB_WINDOW_NONE;
    EXPECT_TRUE(eventually([&] {
        for (const auto window : windowsNamed(*probe, first.processId(), "Orvane")) {
            if (!isDock(*probe, window)) {
                settings = window;
                return probe->activeWindow() == window;
            }
        }
        return false;
    })) << "the running Orvane shows its settings window";
    // The program's icon is looked up only as the first window is made; the windows carry it.
    EXPECT_FALSE(probe->items(settings, "_NET_WM_ICON").empty());
}

}  // namespace
}  // namespace orvane::testing
