// SPDX-License-Identifier: GPL-3.0-or-later
// The road of a due reminder through the real programs: Orvane on a first start with Xfce's
// dock, a goal added through the planner window's own controls, the notification in dunst and
// the alert window, the check-off paid into the save file, Pivlo, the bar's edge menu, and
// Ctrl+Q putting the dock back. Clicks land where the views put their controls in the test
// desktop's 1440x900 screen with its fonts; the pictures it writes show what it saw.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include "tests/platform/desktop_session.h"
#include "tests/platform/x11_test_support.h"
#include "tests/shell/orvane_process.h"
#include "tests/shell/shell_support.h"
#include "tests/shell/xfce_panels.h"

namespace orvane::testing {
namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(10'000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

bool dunstRemembers(const QString& summary, const QString& body) {
    run("/usr/bin/dunstctl", {"close-all"});
    const auto data = QJsonDocument::fromJson(run("/usr/bin/dunstctl", {"history"}).toUtf8())
                          .object()
                          .value("data")
                          .toArray()
                          .at(0)
                          .toArray();
    for (const auto& entry : data) {
        const auto field = [&](const char* name) {
            return entry.toObject().value(name).toObject().value("data").toString();
        };
        if (field("summary") == summary && field("body") == body)
            return true;
    }
    return false;
}

void click(int x, int y) {
    xdotool({"mousemove", "--sync", QString::number(x), QString::number(y)});
    xdotool({"click", "1"});
    QThread::msleep(250);
}

void type(const QString& text) {
    xdotool({"type", "--delay", "20", text});
    QThread::msleep(150);
}

void picture(const std::string& name) {
    const auto folder = std::filesystem::path(ORVANE_BINARY_DIR) / "screens";
    std::filesystem::create_directories(folder);
    run("/usr/bin/import", {"-window", "root", QString::fromStdString((folder / name).string())});
}

class RoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ORVANE_REQUIRE_DESKTOP();
        for (const char* tool : {"/usr/bin/xfconf-query", "/usr/bin/dunstctl", "/usr/bin/import"}) {
            if (!std::filesystem::exists(tool))
                GTEST_SKIP() << tool << " is missing";
        }
        probe = std::make_unique<X11Probe>();
        setUpXfcePanels();
    }
    void TearDown() override {
        if (probe)
            removeXfcePanels();
    }

    std::optional<Frame> windowNamed(const std::string& name) {
        std::optional<Frame> frame;
        eventually([&] {
            for (const auto window : windowsNamed(*probe, orvane.processId(), name)) {
                if (!isDock(*probe, window))
                    frame = clientFrame(*probe, window);
            }
            return frame.has_value();
        });
        return frame;
    }

    std::unique_ptr<X11Probe> probe;
    OrvaneProcess orvane;
};

TEST_F(RoadTest, AGoalForTheNextMinuteIsAnnouncedCheckedOffAndPaid) {
    ASSERT_FALSE(std::filesystem::exists(orvane.saveFile()));
    QProcessEnvironment extra;
    extra.insert("XDG_CURRENT_DESKTOP", "XFCE");
    ASSERT_TRUE(orvane.start(extra));
    ASSERT_TRUE(barOf(*probe, orvane));
    EXPECT_TRUE(eventually([] { return dockAutoHide() == "2"; }))
        << "the dock's auto-hide is on while Orvane runs";
    EXPECT_FALSE(std::filesystem::exists(orvane.saveFile())) << "a first start writes nothing";

    // Pivlo opens the planner; its "Clock Goblin" tab takes exact times.
    QProcess::execute(ORVANE_BINARY_DIR "/pivlo", {});
    const auto planner = windowNamed("Pivlo");
    ASSERT_TRUE(planner) << "the planner window did not open";
    click(planner->x + 325, planner->y + 122);

    // The next whole minute, or the one after when the next is too close to type in time.
    QDateTime due = QDateTime::currentDateTime();
    due = due.addSecs(60 - due.time().second());
    if (QDateTime::currentDateTime().secsTo(due) < 15)
        due = due.addSecs(60);
    const QString at = due.toString("HH:mm");
    click(planner->x + 425, planner->y + 218);
    type("Stretch and drink water");
    click(planner->x + 425, planner->y + 261);
    xdotool({"key", "ctrl+a"});
    type(at);
    picture("road-planner.png");
    click(planner->x + 115, planner->y + 354);

    std::optional<OrvaneState> saved;
    ASSERT_TRUE(eventually([&] {
        return (saved = orvane.readState()) && saved->goals.size() == 1;
    })) << "the goal never reached the save file";
    EXPECT_EQ(saved->goals[0].title, "Stretch and drink water");
    EXPECT_TRUE(saved->goals[0].fixed);
    ASSERT_EQ(saved->history.size(), 1u);

    // Within 70 seconds: the notification and the alert window.
    std::optional<Frame> alert;
    ASSERT_TRUE(eventually(
        [&] {
            for (const auto window : windowsNamed(*probe, orvane.processId(), "Pivlo Reminder")) {
                alert = clientFrame(*probe, window);
            }
            return alert.has_value();
        },
        85'000))
        << "no alert for the reminder due at " << at.toStdString();
    EXPECT_TRUE(eventually([] { return dunstRemembers("Pivlo", "Stretch and drink water"); }));
    picture("road-alert.png");

    click(alert->x + 583, alert->y + 214);  // the card's "Check off"
    ASSERT_TRUE(eventually([&] { return (saved = orvane.readState()) && saved->cents == 500; }))
        << "the check-off was not paid";
    EXPECT_TRUE(saved->history[0].claimed);
    EXPECT_EQ(saved->history[0].awardedCents, 500);
    EXPECT_TRUE(eventually([&] {
        return windowsNamed(*probe, orvane.processId(), "Pivlo Reminder").empty() ||
               !clientFrame(*probe, windowsNamed(*probe, orvane.processId(), "Pivlo Reminder")[0]);
    }));
    picture("road-paid.png");

    // The bar's menu moves the bar to the left edge.
    click(29, 873);
    click(65, 742);
    const auto bar = barOf(*probe, orvane);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(eventually([&] { return clientFrame(*probe, *bar) == Frame{0, 0, 54, 900}; }));
    EXPECT_TRUE(eventually([&] { return (saved = orvane.readState()) && saved->edge == "Left"; }));
    picture("road-left.png");

    // Ctrl+Q in the planner quits, and the dock's setting is back.
    QProcess::execute(ORVANE_BINARY_DIR "/pivlo", {});
    ASSERT_TRUE(windowNamed("Pivlo"));
    QThread::msleep(300);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_TRUE(orvane.waitForExit());
    EXPECT_EQ(dockAutoHide(), "0");
}

}  // namespace
}  // namespace orvane::testing
