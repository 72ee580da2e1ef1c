// SPDX-License-Identifier: GPL-3.0-or-later
// The real orvane and pivlo programs in the shared Wayland test desktop (sway headless with
// XWayland, or KWin's virtual backend; one 1440x900 output): the bar as a panel on each edge, the
// running tiles of native and XWayland clients, the bar's menus and popups, Pivlo. What the tests
// check, they read from sway's tree and from pictures of the output.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include "desktop/placement.h"
#include "tests/shell/orvane_process.h"
#include "tests/wayland/compositor_session.h"

namespace orvane::testing {
namespace {

Frame toFrame(const Rect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
            static_cast<int>(r.height)};
}

// The one output's frame, as sway reports it; KWin's workspace is its one output.
std::optional<Frame> outputFrame() {
    if (underKWin()) {
        const QImage workspace = kwinScreenshot();
        if (workspace.isNull())
            return std::nullopt;
        return Frame{0, 0, workspace.width(), workspace.height()};
    }
    const auto reply = output(QStringLiteral("swaymsg"), {"-r", "-t", "get_outputs"});
    if (!reply)
        return std::nullopt;
    const QJsonArray outputs = QJsonDocument::fromJson(*reply).array();
    if (outputs.size() != 1)
        return std::nullopt;
    const QJsonObject rect = outputs.first().toObject().value("rect").toObject();
    return Frame{rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                 rect.value("height").toInt()};
}

// Where the bar goes on that output, as the X11 placement puts it on a screen of that size
// without panels.
Frame expectedBar(const std::string& edge, const Frame& output) {
    const Rect frame{static_cast<double>(output.x), static_cast<double>(output.y),
                     static_cast<double>(output.width), static_cast<double>(output.height)};
    return toFrame(barFrame(edge, {frame, frame}));
}

// The centre of a tile of the strip on a bar along the bottom or top, the first one being 0: the
// bar's padding, the menu and search faces, the separator and the strip's own padding come before
// it, and the tiles are 37 points wide with 8 between them. The edge of the tests that are not
// about the edge: the default one.
const std::string barEdge = OrvaneState{}.edge;

std::array<int, 2> tileCentre(int tile, const Frame& bar) {
    return {8 + 44 + 8 + 44 + 8 + 1 + 8 + 2 + tile * (37 + 8) + 37 / 2, bar.y + bar.height / 2};
}

class WaylandShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto unavailable = sessionUnavailable())
            GTEST_SKIP() << *unavailable;
#ifndef ORVANE_WAYLAND_PANEL_BUILT
        GTEST_SKIP() << "Orvane is built without its Wayland panel (the fetched Qt Wayland "
                        "sources are missing or of another version): it runs through XWayland";
#endif
        const auto frame = outputFrame();
        ASSERT_TRUE(frame) << "the compositor reports not exactly one output";
        output_ = *frame;
        pointer_ = std::make_unique<VirtualPointer>(output_.width, output_.height);
        // A clean desktop: no window of an earlier test left.
        ASSERT_TRUE(eventually([] { return swayWindows().empty(); }))
            << ::testing::PrintToString(swayWindows());
    }

    // Why the tests that click and read the window tree cannot run: KWin lists no windows to
    // other programs and offers them no virtual pointer.
    std::optional<std::string> pointerAndTreeUnavailable() const {
        if (underKWin())
            return "KWin gives other programs neither its window list nor a pointer";
        return pointer_->unavailable();
    }

    // Starts orvane with its bar on the state's edge and waits until the bar shows: the picture
    // of the output differs from the empty desktop in exactly the bar's rectangle. sway draws
    // the pointer into its pictures, so the pointer rests in the middle of that rectangle.
    void startOrvane(const OrvaneState& state, const std::string& pictureName = "bar") {
        const Frame bar = expectedBar(state.edge, output_);
        const int restX = bar.x + bar.width / 2, restY = bar.y + bar.height / 2;
        pointer_->moveTo(restX, restY);
        QImage empty;
        ASSERT_TRUE(eventually([&] { return bareDesktop(empty = picture("empty"), restX, restY); }))
            << "the desktop is not bare before orvane starts";

        orvane.writeState(state);
        ASSERT_TRUE(orvane.start());
        std::optional<Frame> drawn;
        ASSERT_TRUE(eventually([&] {
            return (drawn = changedArea(empty, picture(pictureName))) == bar;
        })) << "the bar is drawn at "
            << (drawn ? ::testing::PrintToString(*drawn) : "no place") << ", not at " << bar << "; "
            << orvane.log();
    }

    // What changed between two pictures outside the bar's rectangle.
    static std::optional<Frame> changedBesideTheBar(QImage before, QImage after, const Frame& bar) {
        const QRect inside(bar.x, bar.y, bar.width, bar.height);
        for (QImage* image : {&before, &after}) {
            QPainter painter(image);
            painter.fillRect(inside, Qt::black);
        }
        return changedArea(before, after);
    }

    Frame output_;
    std::unique_ptr<VirtualPointer> pointer_;
    OrvaneProcess orvane;
};

struct EdgeCase {
    const char* edge;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.edge;
}

class WaylandBarEdgeTest : public WaylandShellTest,
                           public ::testing::WithParamInterface<EdgeCase> {};

// The bar is a panel of the compositor, not a window: it is drawn on its edge at the rectangle
// the X11 placement gives, and sway's tree holds no window of orvane to tile.
TEST_P(WaylandBarEdgeTest, TheBarIsAPanelAlongItsEdgeAndNoTiledWindow) {
    OrvaneState state;
    state.edge = GetParam().edge;
    EXPECT_NO_FATAL_FAILURE(startOrvane(state, std::string("bar-") + GetParam().edge));
    if (!underKWin()) {
        EXPECT_EQ(windowsOf(orvane.processId()).size(), 0u)
            << ::testing::PrintToString(windowsOf(orvane.processId()));
    }
    EXPECT_EQ(orvane.terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, WaylandBarEdgeTest,
                         ::testing::Values(EdgeCase{"Bottom"}, EdgeCase{"Top"}, EdgeCase{"Left"},
                                           EdgeCase{"Right"}),
                         [](const auto& info) { return std::string(info.param.edge); });

// The bar and its windows draw in software: the program maps no part of the GL stack beyond the
// two dispatch stubs its toolkit links, and the programs it starts inherit none of the
// variables that chose the panel.
TEST_F(WaylandShellTest, TheBarLoadsNoGraphicsDriverAndLeavesItsChildrenTheirEnvironment) {
    EXPECT_NO_FATAL_FAILURE(startOrvane(OrvaneState{}));
    const std::string pid = std::to_string(orvane.processId());
    std::ifstream maps("/proc/" + pid + "/maps");
    std::set<std::string> drivers;
    for (std::string line; std::getline(maps, line);) {
        for (const char* part : {"/dri/", "libEGL_mesa", "libGLX_mesa", "libgallium", "libLLVM"}) {
            if (line.find(part) != std::string::npos)
                drivers.insert(line.substr(line.find('/')));
        }
    }
    EXPECT_TRUE(drivers.empty()) << ::testing::PrintToString(drivers);

    std::vector<std::string> inherited;
    std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
    for (std::string child; children >> child;) {
        std::ifstream environment("/proc/" + child + "/environ", std::ios::binary);
        for (std::string entry; std::getline(environment, entry, '\0');) {
            if (entry.starts_with("QT_QPA_PLATFORM") || entry.starts_with("QT_WAYLAND_"))
                inherited.push_back(child + ": " + entry);
        }
    }
    EXPECT_TRUE(inherited.empty()) << ::testing::PrintToString(inherited);
    EXPECT_EQ(orvane.terminate(), 0);
}

// A native client (foot) and an XWayland one (xterm) each get a running tile, and clicking a tile
// brings its window forward. The strip's order is the program's business, so each tile is
// clicked while the other window has the focus, and the two tiles must bring the two windows.
TEST_F(WaylandShellTest, NativeAndXWaylandClientsGetTilesThatActivateThem) {
    if (auto unavailable = pointerAndTreeUnavailable())
        GTEST_SKIP() << *unavailable;
    OrvaneState state;
    state.pinned = std::vector<std::string>{};
    state.edge = barEdge;
    ASSERT_NO_FATAL_FAILURE(startOrvane(state));
    SwayClient foot(QStringLiteral("foot"), {"sleep", "600"});
    SwayClient xterm(QStringLiteral("xterm"), {"-e", "sleep", "600"});
    ASSERT_TRUE(foot.window()) << "foot shows no window";
    ASSERT_TRUE(xterm.window()) << "xterm shows no window";
    const std::array<const SwayClient*, 2> clients{&foot, &xterm};
    const Frame bar = expectedBar(barEdge, output_);

    // The window a tile brings forward from behind the other one, or 0.
    const auto brings = [&](int tile) -> std::int64_t {
        const auto [x, y] = tileCentre(tile, bar);
        for (const SwayClient* behind : clients) {
            const SwayClient* front = behind == &foot ? &xterm : &foot;
            front->focus();
            if (!eventually(
                    [&] {
                        return focusedWindow() && focusedWindow()->processId == front->processId();
                    },
                    2000))
                continue;
            click(*pointer_, x, y, BTN_LEFT);
            std::int64_t focused = 0;
            if (eventually(
                    [&] {
                        const auto now = focusedWindow();
                        focused = now ? now->processId : 0;
                        return focused == behind->processId();
                    },
                    1500))
                return focused;
        }
        return 0;
    };
    // The running list follows the store's 5-second tick.
    std::set<std::int64_t> brought;
    EXPECT_TRUE(eventually(
        [&] {
            brought = {brings(0), brings(1)};
            return brought == std::set<std::int64_t>{foot.processId(), xterm.processId()};
        },
        20'000))
        << "the first two tiles bring " << ::testing::PrintToString(brought) << "; foot is "
        << foot.processId() << ", xterm " << xterm.processId();
    picture("running-tiles");
    EXPECT_EQ(orvane.terminate(), 0);
}

// The bar's popups open beside it, on the screen side: the main menu's popover from the menu
// face, and a tile's context menu from the tile.
struct PopupCase {
    const char* name;
    int tile;  // the face pressed: -1 the menu face, else a tile of the strip
    std::uint32_t button;
};

void PrintTo(const PopupCase& c, std::ostream* out) {
    *out << c.name;
}

class WaylandPopupTest : public WaylandShellTest,
                         public ::testing::WithParamInterface<PopupCase> {};

TEST_P(WaylandPopupTest, APopupOpensAtTheBar) {
    if (auto unavailable = pointerAndTreeUnavailable())
        GTEST_SKIP() << *unavailable;
    OrvaneState state;
    state.pinned = std::vector<std::string>{"/usr/share/applications/foot.desktop"};
    state.edge = barEdge;
    ASSERT_NO_FATAL_FAILURE(startOrvane(state));
    const Frame bar = expectedBar(barEdge, output_);
    const auto [x, y] = GetParam().tile < 0 ? std::array<int, 2>{8 + 44 / 2, bar.y + bar.height / 2}
                                            : tileCentre(GetParam().tile, bar);
    const QImage before = picture(std::string("before-") + GetParam().name);
    std::optional<Frame> popup;
    EXPECT_TRUE(eventually([&] {
        click(*pointer_, x, y, GetParam().button);
        return eventually(
            [&] {
                return (popup = changedBesideTheBar(before, picture(GetParam().name), bar))
                    .has_value();
            },
            2000);
    })) << "nothing opened above the bar";
    ASSERT_TRUE(popup);
    // Beside the bar: a few points off its screen side, reaching across the pressed face, and
    // small.
    const int gap = std::max(bar.y - (popup->y + popup->height), popup->y - (bar.y + bar.height));
    EXPECT_GE(gap, 0) << ::testing::PrintToString(*popup);
    EXPECT_LE(gap, 16) << ::testing::PrintToString(*popup);
    EXPECT_LE(popup->x, x) << ::testing::PrintToString(*popup);
    EXPECT_GE(popup->x + popup->width, x) << ::testing::PrintToString(*popup);
    EXPECT_LT(popup->height, output_.height / 2)
        << "a popup, not a window: " << ::testing::PrintToString(*popup);
    EXPECT_EQ(orvane.terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Popups, WaylandPopupTest,
                         ::testing::Values(PopupCase{"main-menu", -1, BTN_LEFT},
                                           PopupCase{"tile-menu", 0, BTN_RIGHT}),
                         [](const auto& info) {
                             return std::string(info.param.tile < 0 ? "MainMenu" : "TileMenu");
                         });

TEST_F(WaylandShellTest, PivloOpensThePlanner) {
    if (auto unavailable = pointerAndTreeUnavailable())
        GTEST_SKIP() << *unavailable;
    OrvaneState state;
    state.edge = barEdge;
    ASSERT_NO_FATAL_FAILURE(startOrvane(state));
    const Frame bar = expectedBar(barEdge, output_);
    const QImage before = picture("before-planner");
    QProcess pivlo;
    pivlo.setProgram(QStringLiteral(ORVANE_BINARY_DIR "/pivlo"));
    pivlo.setStandardOutputFile(QProcess::nullDevice());
    pivlo.start();
    ASSERT_TRUE(pivlo.waitForFinished(10'000));
    EXPECT_EQ(pivlo.exitCode(), 0) << pivlo.readAllStandardError().toStdString();
    std::optional<SwayWindow> planner;
    ASSERT_TRUE(eventually([&] {
        for (const auto& window : windowsOf(orvane.processId())) {
            if (window.name == "Pivlo")
                planner = window;
        }
        return planner && planner->focused;
    })) << ::testing::PrintToString(windowsOf(orvane.processId()));
    // And it is drawn: the picture changes over most of the window's place.
    std::optional<Frame> drawn;
    EXPECT_TRUE(eventually([&] {
        drawn = changedBesideTheBar(before, picture("planner"), bar);
        const Frame& f = planner->frame;
        return drawn && drawn->x <= f.x + f.width / 4 &&
               drawn->x + drawn->width >= f.x + f.width * 3 / 4 && drawn->y <= f.y + f.height / 4 &&
               drawn->y + drawn->height >= f.y + f.height * 3 / 4;
    })) << "the planner at "
        << planner->frame << " is drawn at "
        << (drawn ? ::testing::PrintToString(*drawn) : "no place");
    EXPECT_EQ(orvane.terminate(), 0);
}

}  // namespace
}  // namespace orvane::testing
