// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/save_file.h"
#include "tests/ui_bar/bar_fixture.h"
#include "tests/ui_bar/shots.h"
#include "ui/bar/bar_strip.h"

namespace orvane {
namespace {

using testing_support::writeShot;

// A lived-in bar: three groups, four pins (one of them running), three other running apps, three
// reminders due, a wallet of 1234.56 coins, the fox equipped, a battery at 75 %.
class BarPictures : public testing_support::BarTest,
                    public ::testing::WithParamInterface<const char*> {
  protected:
    // Everything the bar shows is prepared before start() gets the state. The order of the groups
    // matters as well: the test takes the first for its group picture and the third, which has no
    // items, for its empty one.
    void SetUp() override {
        const std::string files = entry("files", "Files", "system-file-manager");
        const std::string web = entry("web", "Web", "web-browser");
        const std::string terminal = entry("terminal", "Terminal", "utilities-terminal");
        const std::string editor = entry("editor", "Text Editor", "accessories-text-editor");
        const std::string calculator = entry("calculator", "Calculator", "accessories-calculator");
        const std::string help = entry("help", "Help", "help-browser");

        OrvaneState saved;
        saved.edge = GetParam();
        Group work;
        work.name = "Work";
        work.symbol = "star.fill";
        work.items = {editor, "https://docs.example.org/guide", "/home/tester/Projects"};
        Group web_;
        web_.name = "Reading";
        web_.symbol = "folder.fill";
        web_.items = {"https://news.example.com", "https://www.wikipedia.org/"};
        Group empty;
        empty.name = "Later";
        empty.symbol = "square.grid.2x2.fill";
        saved.groups = {work, web_, empty};
        // The editor is both a pin and an item of the Work group. The group takes nothing away
        // from the pins, so four pin tiles are expected.
        saved.pinned = std::vector<std::string>{files, web, terminal, editor};
        saved.cents = 123456;
        saved.owned = {"mouse", "fox"};
        saved.equipped = "fox";
        // The due times are taken before the clock moves on below. They lie 600, 601 and 602
        // seconds before the old time, so all three reminders are still in the past at 09:41.
        for (int i = 0; i < 3; ++i) {
            Occurrence due;
            due.id = "due-" + std::to_string(i);
            due.title = "Stretch";
            due.due = clock.wallClock - 600 - i;
            saved.history.push_back(due);
        }
        // Terminal shares its entry with a pin, so it lights that pin and gets no tile of its own.
        // The other three are not pinned and make up the three running tiles that the test counts.
        applications.apps = {app(11, "Terminal", terminal, "utilities-terminal"),
                             app(12, "Calculator", calculator, "accessories-calculator"),
                             app(13, "Help", help, "help-browser"),
                             app(14, "scratch", std::nullopt, "no-such-icon")};
        batteryLevel = "75%";
        clock.wallClock += 9 * 3600 + 41 * 60;  // 09:41
        start(saved);
        opening.names.erase("");
    }

    // The part of the screen that holds the bar (and the popover, when one is open).
    QRect area(QWidget* popover = nullptr) const {
        const std::string edge = GetParam();
        QRect shown = testing_support::panelFrame(edge);
        if (popover != nullptr && popover->isVisible())
            shown = shown.united(popover->geometry());
        // The margin is cut at the screen's edges, because the bar lies along one of them and 24
        // points more would reach past it.
        const QRect screen(0, 0, 1440, 900);
        return shown.adjusted(-24, -24, 24, 24).intersected(screen);
    }

    // The edge is put in small letters and followed by the suffix: Left with "-pet" gives
    // "bar-left-pet". Each edge and suffix needs its own name, or one picture would replace
    // another.
    QString name(const char* what) const {
        return QStringLiteral("bar-%1%2")
            .arg(QString::fromLatin1(GetParam()).toLower(), QString::fromLatin1(what));
    }

    // Takes a null popup too: area() then gives the bar's part alone, and the drawing skips
    // windows that are null or hidden. An upright bar is shown at its whole length, a level one
    // only near the popover.
    void shoot(const char* what, ColoredPopup* popup) {
        QWidget* popover = popup ? popup->popover() : nullptr;
        QRect shown = area(popover);
        if (popover != nullptr && !bar().vertical()) {
            // Only the end of the bar that holds the popup, at full size.
            const int centre = popover->geometry().center().x();
            // Both sides are held on the 1440 wide screen. A popover centred at 700 gives 340 to
            // 1060; one centred at 1300 gives 940 to 1439, a narrower picture rather than one with
            // an empty strip.
            shown.setLeft(std::max(0, centre - 360));
            shown.setRight(std::min(1439, centre + 360));
        }
        EXPECT_TRUE(writeShot(name(what), shown, {&bar(), popover}));
    }
};

TEST_P(BarPictures, EveryEdgeAndEveryPopup) {
    Bar& shown = showBar();
    // Groups, pins and running apps that are not pinned. The count stops the test early, so that
    // no pictures are taken of a half-filled bar.
    ASSERT_EQ(shown.strip()->tiles().size(), 3u + 4u + 3u);
    if (shown.vertical()) {
        EXPECT_TRUE(writeShot(name(""), area(), {&shown}));
    } else {
        EXPECT_TRUE(writeShot(name(""), area(), {&shown}));
        // The two halves of the 1440 wide screen, each 720 wide, at the same height as the whole
        // picture.
        EXPECT_TRUE(
            writeShot(name("-start"), QRect(0, area().top(), 720, area().height()), {&shown}));
        EXPECT_TRUE(
            writeShot(name("-end"), QRect(720, area().top(), 720, area().height()), {&shown}));
    }

    open(shown.mainMenu());
    shoot("-main-menu", shown.mainMenu());
    // Each popup is closed before the next one opens, so a picture holds one popover only.
    shown.mainMenu()->setShowing(false);

    open(shown.petMenu());
    // Feeding leaves the popup open, so this picture shows it with the pet's reaction in it.
    click(row(shown.petMenu(), QStringLiteral("Feed Ember")));
    shoot("-pet", shown.petMenu());
    shown.petMenu()->setShowing(false);

    // The strip finds a group's popup by the group's id, which is read back from the stored state.
    const auto groups = state().groups;
    for (const auto& [index, what] : {std::pair{0, "-group"}, std::pair{2, "-empty-group"}}) {
        ColoredPopup* group = shown.strip()->groupPopup(groups[index].id);
        ASSERT_NE(group, nullptr);
        open(group);
        shoot(what, group);
        group->setShowing(false);
    }
}

// These are the stored spellings of the edges. They must keep their capitals: "left" would be laid
// out as a bottom bar.
INSTANTIATE_TEST_SUITE_P(EveryEdge, BarPictures,
                         ::testing::Values("Bottom", "Top", "Left", "Right"));

}  // namespace
}  // namespace orvane
