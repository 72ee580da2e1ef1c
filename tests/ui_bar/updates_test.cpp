// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QEvent>
#include <QTimeZone>
#include <map>

#include "core/backups.h"
#include "tests/ui_bar/bar_fixture.h"
#include "tests/ui_bar/shots.h"
#include "tests/ui_style/pictures.h"
#include "ui/bar/bar_clock.h"
#include "ui/bar/bar_items.h"
#include "ui/bar/bar_strip.h"
#include "ui/bar/text_block.h"
#include "ui/style/colors.h"
#include "ui/style/symbol_label.h"
#include "ui/style/typography.h"
#include "ui/style/user_text.h"

namespace orvane {
namespace {

using testing_support::pixel;
using testing_support::render;

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
  public:
    // Attaches the counter to the widget and, since findChildren searches recursively, to its
    // descendants at any depth. The search covers the children that exist at the time of the call,
    // so a widget created later goes uncounted until watch() runs again.
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    // Looks up with find() rather than the index operator, which would insert an entry and could
    // not be used in a const method. A widget that has had no paint event yields 0.
    int of(QObject* widget) const {
        const auto found = counts_.find(widget);
        return found == counts_.end() ? 0 : found->second;
    }
    int total() const {
        int sum = 0;
        for (const auto& [widget, count] : counts_)
            sum += count;
        return sum;
    }
    void reset() { counts_.clear(); }

  protected:
    // Returning false passes the event on, so watched widgets still paint normally. Returning true
    // for a paint event would swallow it and leave the widget undrawn.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++counts_[watched];
        return false;
    }

  private:
    // Keyed by object address. The keys are compared but never dereferenced here, so an entry may
    // outlast its widget.
    std::map<QObject*, int> counts_;
};

Occurrence reminder(const std::string& id, Instant due, bool claimed = false) {
    Occurrence entry;
    entry.id = id;
    entry.title = "Stretch";
    entry.due = due;
    entry.claimed = claimed;
    return entry;
}

class UpdatesTest : public testing_support::BarTest {
  protected:
    // Saves `due` overdue reminders, one minute apart and counting back from the present:
    // startWith(2) makes due-0 at 60 seconds ago and due-1 at 120 seconds ago. The history, the
    // pin and the running apps are all in place before start(), so a test sees them from its first
    // showBar().
    void startWith(int due, std::vector<platform::RunningApp> running = {}) {
        OrvaneState saved;
        Group work;
        work.name = "Work";
        saved.groups = {work};
        saved.pinned = std::vector<std::string>{entry("files", "Files", "system-file-manager")};
        for (int i = 0; i < due; ++i)
            saved.history.push_back(
                reminder("due-" + std::to_string(i), clock.wallClock - 60 * (i + 1)));
        // Checked off, or still to come: neither is counted.
        saved.history.push_back(reminder("claimed", clock.wallClock - 30, true));
        saved.history.push_back(reminder("later", clock.wallClock + 3600));
        applications.apps = std::move(running);
        start(saved);
    }

    bar::PlannerFace& planner() { return *bar().plannerFace(); }
};

// startWith(0) still saves one claimed reminder from the past and one for the next hour, so an
// empty badge also shows that neither of them is counted.
TEST_F(UpdatesTest, NoDueBadgeWhenNothingIsDue) {
    startWith(0);
    showBar();
    EXPECT_TRUE(planner().badgeText().isEmpty());
    EXPECT_TRUE(planner().badgeRect().isEmpty());
}

// The history holds fourteen entries here, twelve due, one claimed and one to come, and the badge
// must show twelve.
TEST_F(UpdatesTest, TheDueBadgeCountsTwelve) {
    startWith(12);
    showBar();
    EXPECT_EQ(planner().badgeText(), QStringLiteral("12"));
    // At the face's top-right corner, on purple.
    const QRect badge = planner().badgeRect();
    EXPECT_EQ(badge.top(), 0);
    // QRect::right() is left + width - 1, so 43 is the last column of a face 44 wide.
    EXPECT_EQ(badge.right(), 43);
    const QImage drawn = render(planner());
    // Sampled near the left edge at mid-height, because a digit could cover the fill at the
    // centre. The checks ask that red and blue each exceed green by more than 60, not for an exact
    // colour.
    const QColor fill = pixel(drawn, QPointF(badge.left() + 2.5, badge.center().y()));
    EXPECT_GT(fill.blue(), fill.green() + 60) << "purple";
    EXPECT_GT(fill.red(), fill.green() + 60);
}

TEST_F(UpdatesTest, ALargeCountWidensTheFaceInsteadOfBeingClipped) {
    startWith(0);
    showBar();
    // Sets the count on the face directly, so no million reminders have to be saved. No tick
    // follows that could replace it with the store's own count.
    planner().setCount(1'000'000);
    // Lets posted events, such as layout requests, run before the geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(planner().badgeText(), QStringLiteral("1000000"));
    const QRect badge = planner().badgeRect();
    // A left edge at 0 or more together with a right edge on the last column means the whole badge
    // lies inside the face.
    EXPECT_GE(badge.left(), 0);
    EXPECT_EQ(badge.right(), planner().width() - 1);
    const QFontMetrics metrics(style::font(style::TextStyle::caption2, QFont::Bold));
    // Measured in bold caption2: a badge narrower than the text's advance would cut digits off.
    EXPECT_GE(badge.width(), metrics.horizontalAdvance(planner().badgeText()));
    EXPECT_GT(planner().width(), 44);
    EXPECT_TRUE(
        testing_support::writePicture(testing_support::render(planner(), QColor(40, 40, 48)),
                                      QStringLiteral("bar-due-badge-million")));
    // The width is read with no event processing in between, so setCount() itself must bring the
    // face back to 44.
    planner().setCount(3);
    EXPECT_EQ(planner().width(), 44) << "back to the square";
}

TEST_F(UpdatesTest, TheBadgeFollowsTheTickNotTheClock) {
    startWith(0);
    OrvaneState soon = state();
    soon.history.push_back(reminder("soon", clock.wallClock + 4));
    ASSERT_TRUE(store().save(soon));
    showBar();
    // Five seconds pass a reminder due in four, so it is overdue by one second while the store has
    // not yet ticked.
    clock.advance(5);
    EXPECT_TRUE(planner().badgeText().isEmpty()) << "due, but no tick has seen it";
    store().tick();
    EXPECT_EQ(planner().badgeText(), QStringLiteral("1"));
    // Claiming updates the badge at once; unlike falling due, it needs no tick.
    store().claim("soon");
    EXPECT_TRUE(planner().badgeText().isEmpty());
}

TEST_F(UpdatesTest, TheClockInBothForms) {
    startWith(0);
    clock.wallClock += 13 * 3600 + 5 * 60;  // 13:05 on 1 January 2026, UTC
    store().tick();
    showBar();
    EXPECT_EQ(bar().clock()->timeText(), QStringLiteral("1:05 PM"));
    EXPECT_EQ(bar().clock()->dateText(), QStringLiteral("Jan 1"));
    // simplified() turns every run of whitespace, line breaks included, into one space, so the
    // check holds however the compact text is split.
    EXPECT_EQ(bar().clock()->compactText().simplified(), QStringLiteral("1:05 PM"));

    // The compact form is hidden on a horizontal bar: its text changes unmeasured, and it takes
    // the size of the text it has once it shows.
    clock.wallClock += 60;
    store().tick();
    themes::edge(store(), "Right");
    place();
    const TextBlock* compact = bar().clock()->compactBlock();
    EXPECT_TRUE(compact->isVisible());
    EXPECT_FALSE(bar().clock()->timeBlock()->isVisible());
    EXPECT_EQ(bar().clock()->compactText().simplified(), QStringLiteral("1:06 PM"));
    EXPECT_FALSE(compact->size().isEmpty());
    // The size was checked for being non-empty first, since two empty sizes would also compare
    // equal.
    EXPECT_EQ(compact->size(), compact->sizeHint());
    EXPECT_LE(bar().clock()->width(), 50);
}

// Needs no bar or fixture: the functions take the locale and the time as arguments. The afternoon
// hour tells the 12-hour form from the 24-hour one, and the fixed UTC zone keeps the machine's own
// zone out of it.
TEST(ClockTexts, FollowTheLocale) {
    const QDateTime afternoon(QDate(2026, 3, 7), QTime(15, 4), QTimeZone::utc());
    struct Case {
        const char* locale;
        const char* time;
        const char* hourMinute;
        const char* date;
    };
    for (const Case& expected :
         {Case{"en_US", "3:04 PM", "3:04 PM", "Mar 7"}, Case{"en_GB", "15:04", "15:04", "7 Mar"},
          Case{"de_DE", "15:04", "15:04", "7. März"}, Case{"ja_JP", "15:04", "15:04", "3月7日"},
          // The C locale's short form has seconds; the clock leaves them out.
          Case{"C", "15:04", "15:04", "Mar 7"}}) {
        SCOPED_TRACE(expected.locale);
        const QLocale locale(QString::fromLatin1(expected.locale));
        // Locale data may put a narrow no-break space before PM; simplified() makes it a plain
        // space. The date is compared exactly as returned.
        EXPECT_EQ(bar::clockTime(locale, afternoon).simplified(), QString::fromUtf8(expected.time));
        EXPECT_EQ(bar::clockHourMinute(locale, afternoon).simplified(),
                  QString::fromUtf8(expected.hourMinute));
        EXPECT_EQ(bar::clockDate(locale, afternoon), QString::fromUtf8(expected.date));
    }
}

TEST_F(UpdatesTest, ATickThatMovesOnlyNowRepaintsOnlyTheClock) {
    startWith(2, {app(7, "Calculator", std::nullopt, "accessories-calculator")});
    showBar();
    // Paints still pending from showing the bar must be over before the counter is attached, or
    // they would be counted against the tick.
    settle();
    PaintCounter counter;
    counter.watch(bar().strip());
    counter.watch(bar().clock());
    counter.watch(bar().mainMenu());
    counter.watch(bar().petMenu());
    counter.watch(bar().plannerButton());
    const int rebuilds = bar().strip()->rebuilds();
    const int created = bar().strip()->created();

    // Within the minute: the clock's texts stay, and nothing at all is painted.
    clock.advance(5);
    store().tick();
    settle();
    EXPECT_EQ(counter.total(), 0);

    // The next minute: only the clock's time is painted again; the date stays as it was.
    clock.advance(55);
    store().tick();
    settle();
    EXPECT_GE(counter.of(bar().clock()->timeBlock()), 1);
    EXPECT_EQ(counter.of(bar().clock()->dateBlock()), 0);
    // The total spans everything watched, so a single paint of the strip, a menu, the planner
    // button or the date would make it larger than this sum.
    EXPECT_EQ(counter.total(), counter.of(bar().clock()) + counter.of(bar().clock()->timeBlock()))
        << "nothing but the clock";
    // Paint counts alone would miss widgets made during the tick, as those are not watched; the
    // strip's own counters catch them.
    EXPECT_EQ(bar().strip()->rebuilds(), rebuilds);
    EXPECT_EQ(bar().strip()->created(), created);
    EXPECT_EQ(bar().clock()->timeText(), QStringLiteral("12:01 AM"));
}

// While someone works the tick banks seconds at every turn; the bar shows none of them.
TEST_F(UpdatesTest, ATickThatBanksActiveSecondsAsksForNothingMore) {
    opening.handlers["inode/directory"] = entry("files", "Files", "system-file-manager");
    // Starts without a saved list of pins, so the default ones apply and their handler lookups
    // show up in handlerQuestions.
    start();
    showBar();
    batteryLevel = "80%";
    const int questions = opening.handlerQuestions;
    const int reads = batteryReads;
    for (int i = 0; i < 3; ++i) {
        clock.advance(5);
        store().tick();
    }
    settle();
    // Three ticks of five seconds. It is asserted first because unchanged lookup counts would
    // prove nothing if the ticks had not altered the state.
    ASSERT_EQ(state().activeSeconds, 15);
    EXPECT_EQ(opening.handlerQuestions, questions) << "the default pins were looked up again";
    EXPECT_EQ(batteryReads, reads + 3) << "one battery reading a tick";
}

TEST_F(UpdatesTest, TheBatteryIsAbsentWithoutALevelAndLeavesNoGap) {
    startWith(0);
    batteryLevel.reset();
    showBar();
    auto items = bar().items();
    // Asserted, not expected, because the lines below index up to items[8].
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[7], bar().wallet());
    EXPECT_EQ(items[8], bar().clock());
    EXPECT_TRUE(bar().battery()->isHidden());
    // The clock follows the wallet at the usual spacing of 8; a hidden battery that kept its own
    // spacing would push it further right.
    EXPECT_EQ(bar().clock()->x(), bar().wallet()->x() + bar().wallet()->width() + 8);

    // Read afresh at each tick.
    batteryLevel = "80%";
    store().tick();
    settle();
    items = bar().items();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[8], bar().battery());
    EXPECT_EQ(bar().battery()->text(), QStringLiteral("80%"));
    EXPECT_EQ(bar().battery()->x(), bar().wallet()->x() + bar().wallet()->width() + 8);
    EXPECT_EQ(bar().clock()->x(), bar().battery()->x() + bar().battery()->width() + 8);
    batteryLevel = "79%";
    store().tick();
    EXPECT_EQ(bar().battery()->text(), QStringLiteral("79%"));

    // The level is still 79% here, so it is the setting, not a missing reading, that removes the
    // battery and closes the gap.
    themes::battery(store(), false);
    settle();
    EXPECT_EQ(bar().items().size(), 9u);
    EXPECT_EQ(bar().clock()->x(), bar().wallet()->x() + bar().wallet()->width() + 8);
}

TEST_F(UpdatesTest, TheWalletShowsTheCoinsInYellow) {
    startWith(0);
    OrvaneState rich = state();
    rich.cents = 999900;
    ASSERT_TRUE(store().save(rich));
    showBar();
    // Cents are shown as whole coins with two decimals: 999900 / 100 gives 9999.00.
    EXPECT_EQ(bar().wallet()->text(), QStringLiteral("9999.00"));
    EXPECT_EQ(bar().wallet()->toolTip(), style::userText("Coin wallet"));
    themes::edge(store(), "Left");
    place();
    EXPECT_LE(bar().wallet()->width(), 50);
    // On a vertical bar the text must fit the narrow width by shrinking instead of wrapping, and
    // the scale may not fall below 0.6.
    const TextBlock::Fit fit = bar().wallet()->fit(bar().wallet()->width());
    EXPECT_EQ(fit.lines, QStringList{QStringLiteral("9999.00")}) << "on one line";
    EXPECT_GE(fit.scale, 0.6);
}

TEST_F(UpdatesTest, AWarningSignBesideTheWalletWhileSavingIsBlocked) {
    startBlocked();
    batteryLevel.reset();
    showBar();
    SymbolLabel* sign = bar().saveBlockedSign();
    const auto items = bar().items();
    // Without a battery the bar has nine items, as in the battery test; the sign makes ten and
    // moves the wallet from index 7 to 8.
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[7], sign);
    EXPECT_EQ(items[8], bar().wallet());
    EXPECT_TRUE(sign->isVisible());
    EXPECT_EQ(sign->symbol(), "exclamationmark.triangle.fill");
    EXPECT_EQ(sign->color(), style::namedColor(style::NamedColor::orange));
    EXPECT_EQ(bar().wallet()->x(), sign->x() + sign->width() + 8);
    // With an empty reason the tooltip check could pass on the general text and a bare line break,
    // so the reason is required first.
    ASSERT_FALSE(store().readProblem().empty());
    EXPECT_EQ(sign->toolTip().toStdString(),
              std::string(OrvaneStore::readFailure) + "\n" + store().readProblem());
    EXPECT_TRUE(testing_support::writeShot(QStringLiteral("bar-bottom-blocked"),
                                           QRect(720, 846 - 24, 720, 54 + 24), {&bar()}));
}

TEST_F(UpdatesTest, ARestoredBackupTakesTheSignAwayAndShowsItsWallet) {
    OrvaneState kept;
    kept.cents = 4'200;
    const auto backups = saveFile().parent_path() / Backups::folderName;
    ASSERT_TRUE(files.createFolders(backups));
    // The backup is written before the blocked start, so it is already there when restoreBackup()
    // looks for one.
    ASSERT_TRUE(
        files.writeAtomically(backups / "orvane-2026-12-20.json", SaveFile::encode(kept).value()));
    startBlocked();
    showBar();
    ASSERT_TRUE(bar().saveBlockedSign()->isVisible());

    ASSERT_TRUE(store().restoreBackup()) << store().error().get();
    QApplication::processEvents();
    EXPECT_FALSE(bar().saveBlockedSign()->isVisible());
    EXPECT_EQ(bar().wallet()->text(), QStringLiteral("42.00"));
    // Back to nine: the sign leaves the item list and is not merely invisible.
    EXPECT_EQ(bar().items().size(), 9u);
}

TEST_F(UpdatesTest, BackgroundAndBorderFollowTheOpacity) {
    startWith(0);
    themes::setBarOpacity(store(), 0.5);
    showBar();
    const QImage drawn = render(bar());
    // An empty stretch of the strip shows the bar's own colour at half opacity.
    const QColor inside = pixel(drawn, QPointF(1000, 27));
    // The tolerance of 0.02 is about five steps of an 8-bit channel (0.02 × 255 = 5.1), enough to
    // absorb rounding in the premultiplied image.
    EXPECT_NEAR(inside.alphaF(), 0.5, 0.02);
    EXPECT_NEAR(inside.redF(), 0.085, 0.02);
    EXPECT_NEAR(inside.greenF(), 0.102, 0.02);
    EXPECT_NEAR(inside.blueF(), 0.13, 0.02);
    // The 1-point border just inside the edge: the accent over the background, at 0.5 × 0.28.
    const QColor border = pixel(drawn, QPointF(1000, 0.25));
    EXPECT_GT(border.blueF(), inside.blueF() + 0.05);
    // Drawing 0.14 over 0.5 gives 0.14 + 0.5 × 0.86 = 0.57, so the border must come out more
    // opaque than the inside.
    EXPECT_GT(border.alphaF(), inside.alphaF());
}

}  // namespace
}  // namespace orvane
