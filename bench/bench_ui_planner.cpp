// SPDX-License-Identifier: GPL-3.0-or-later
// What the planner screen costs over years of history (100,000 reminders): opening the History
// tab (its chart included), the rows recomputed when the history changes (switching between the
// two lists), a tick that leaves the history alone with the list in view (beside the store's tick
// alone), and scrolling a page: cards moved and refilled, then painted, and each of the two apart.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QScrollBar>
#include <QStyleFactory>
#include <memory>
#include <string>

#include "core/calendar.h"
#include "core/save_file.h"
#include "core/store.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fakes.h"
#include "platform/fake/seeded_random.h"
#include "ui/planner/habit_card.h"
#include "ui/planner/pivlo_screen.h"
#include "ui/planner/reminder_list.h"
#include "ui/style/colors.h"
#include "ui/style/symbols.h"

namespace orvane {
namespace {

// At the 600 seconds between reminders used below, this is 60,000,000 seconds, about 694 days of
// history.
constexpr std::size_t entries = 100'000;

// A store whose history holds years of reminders, the last 200 not checked off, and the screen.
struct Planner {
    Planner() {
        OrvaneState saved;
        // Counted back from the fake clock, so every reminder is in the past: the last one, at
        // index 99,999, was due 600 seconds before now.
        const Instant first = clock.wallClock - static_cast<double>(entries) * 600;
        const char* titles[] = {"Drink a glass of water", "Stretch your back and shoulders",
                                ("Take a short walk around the block and look at something far "
                                 "away for a minute, to rest your eyes")};
        for (std::size_t i = 0; i < entries; ++i) {
            Occurrence occurrence;
            // Each reminder gets a goal of its own, so the history isn't a few goals repeated. The
            // index at the end of the id below keeps the ids distinct in any case.
            occurrence.goalID = Uuid::random();
            occurrence.title = titles[i % 3];
            occurrence.due = first + static_cast<double>(i) * 600;
            occurrence.id = occurrence.goalID.text() + "-" + std::to_string(i);
            occurrence.notified = true;
            // Indices 0 to 99,799 are checked off; 99,800 to 99,999, the newest 200, are not and
            // fill the other list.
            occurrence.claimed = i < entries - 200;
            if (occurrence.claimed)
                occurrence.awardedCents = 500;
            saved.history.push_back(std::move(occurrence));
        }
        // The history reaches the store through this file, as in the program, so it has to be
        // written before the store is created.
        const auto path = files.home / "Orvane" / "orvane.json";
        (void)files.createFolders(path.parent_path());
        (void)files.writeAtomically(path, SaveFile::encode(saved).value());
        store = std::make_unique<OrvaneStore>(StoreServices{
            files, clock, timers, notifications, input, applications, &calendar, &random});
        screen = std::make_unique<PivloScreen>(*store, calendar);
        screen->resize(850, 620);
        screen->show();
        // Lets the first layout and painting finish here, before a benchmark starts its loop.
        settle();
    }

    static void settle() {
        // Deferred deletes aren't delivered by processEvents() outside an event loop, so they are
        // sent first; discarded widgets are then gone before the remaining events are handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    ReminderList& list() { return *screen->reminders(); }

    // The order of the members matters: the fakes, the calendar and the random source exist before
    // the store, and the store before the screen. Destruction runs the other way, so the screen
    // goes before the store it shows.
    platform::FakeFiles files;
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    // A fixed time zone, so where the days begin doesn't depend on the machine that runs the
    // benchmark.
    PinnedCalendar calendar{"Europe/Berlin"};
    platform::SeededRandom random;
    std::unique_ptr<OrvaneStore> store;
    std::unique_ptr<PivloScreen> screen;
};

void BM_PlannerOpenHistory(benchmark::State& run) {
    Planner planner;
    for (auto _ : run) {
        // Each pass needs a screen that has not yet shown the History tab, and making one is left
        // out of the timing. The screen is destroyed at the end of the pass, after timing has
        // resumed, so its destruction is included.
        run.PauseTiming();
        auto screen = std::make_unique<PivloScreen>(*planner.store, planner.calendar);
        screen->resize(850, 620);
        screen->show();
        Planner::settle();
        run.ResumeTiming();
        screen->setTab(QStringLiteral("History"));
        // The switch may leave layout and painting to posted events; settling inside the timed
        // part counts them too.
        Planner::settle();
        benchmark::DoNotOptimize(screen->reminders()->rowCount());
    }
}
BENCHMARK(BM_PlannerOpenHistory)->Unit(benchmark::kMillisecond);

void BM_PlannerSwitchLists(benchmark::State& run) {
    Planner planner;
    bool history = false;
    for (auto _ : run) {
        // The first pass goes to History and the next one back, so each pass changes the list. One
        // iteration is therefore one switch, not a round trip.
        history = !history;
        planner.screen->setTab(history ? QStringLiteral("History")
                                       : QStringLiteral("Check-offs +5"));
        Planner::settle();
    }
    // Counts the list left in view at the end: History after an odd number of passes, the
    // check-offs after an even number.
    run.counters["rows"] = static_cast<double>(planner.list().rowCount());
}
BENCHMARK(BM_PlannerSwitchLists)->Unit(benchmark::kMillisecond);

void BM_PlannerTickWithHistoryShown(benchmark::State& run) {
    Planner planner;
    planner.screen->setTab(QStringLiteral("History"));
    Planner::settle();
    // Both counters are read after the tab has settled, so the work of opening it isn't held
    // against the ticks.
    const int rebuilds = planner.list().rebuilds();
    const int charts = planner.screen->habitCard()->computations();
    for (auto _ : run) {
        // At 5 seconds a pass, a day takes 17,280 passes, so a run of up to that many crosses at
        // most one midnight, which the check on the chart allows for.
        planner.clock.advance(5);
        planner.store->tick();
        Planner::settle();
    }
    if (planner.list().rebuilds() != rebuilds)
        run.SkipWithError("a tick that left the history alone rebuilt the rows");
    // The benchmark's ticks may cross one midnight.
    if (planner.screen->habitCard()->computations() > charts + 1)
        run.SkipWithError("ticks that left the history and the day alone recomputed the chart");
}
BENCHMARK(BM_PlannerTickWithHistoryShown)->Unit(benchmark::kMicrosecond);

void BM_PlannerStoreTickAlone(benchmark::State& run) {
    Planner planner;
    // With the screen gone, this measures the store's share of BM_PlannerTickWithHistoryShown.
    planner.screen.reset();
    for (auto _ : run) {
        planner.clock.advance(5);
        planner.store->tick();
    }
}
BENCHMARK(BM_PlannerStoreTickAlone)->Unit(benchmark::kMicrosecond);

void BM_PlannerScrollAPage(benchmark::State& run) {
    Planner planner;
    planner.screen->setTab(QStringLiteral("History"));
    Planner::settle();
    QScrollBar* bar = planner.list().verticalScrollBar();
    // Starting halfway leaves room to scroll in both directions.
    bar->setValue(bar->maximum() / 2);
    // Twice the size with a pixel ratio of 2 paints as on a high-density screen: 850 by 620
    // becomes 1700 by 1240 pixels, four times as many.
    QImage image(planner.screen->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    int direction = 1;
    for (auto _ : run) {
        // Turns round before a page would pass either end, so each pass scrolls a full page and
        // none is cut short. With a maximum of 1000 and a page of 100, at 950 the next would be
        // 1050, so the direction flips and the bar moves to 850.
        if (bar->value() + direction * bar->pageStep() > bar->maximum() ||
            bar->value() + direction * bar->pageStep() < 0)
            direction = -direction;
        bar->setValue(bar->value() + direction * bar->pageStep());
        planner.list().viewport()->render(&image);
        Planner::settle();
    }
}
BENCHMARK(BM_PlannerScrollAPage)->Unit(benchmark::kMillisecond);

// The same scrolling without rendering or settling: what is timed is the work done directly inside
// setValue(), and anything left to posted events is not.
void BM_PlannerScrollAPageUnpainted(benchmark::State& run) {
    Planner planner;
    planner.screen->setTab(QStringLiteral("History"));
    Planner::settle();
    QScrollBar* bar = planner.list().verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    int direction = 1;
    for (auto _ : run) {
        if (bar->value() + direction * bar->pageStep() > bar->maximum() ||
            bar->value() + direction * bar->pageStep() < 0)
            direction = -direction;
        bar->setValue(bar->value() + direction * bar->pageStep());
    }
}
BENCHMARK(BM_PlannerScrollAPageUnpainted)->Unit(benchmark::kMillisecond);

// The painting half alone: the list is never scrolled, so the same cards are drawn in each pass.
void BM_PlannerPaintTheCardsInView(benchmark::State& run) {
    Planner planner;
    planner.screen->setTab(QStringLiteral("History"));
    Planner::settle();
    QImage image(planner.screen->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : run) {
        planner.list().viewport()->render(&image);
    }
}
BENCHMARK(BM_PlannerPaintTheCardsInView)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    // Has to precede the construction of QApplication, which chooses the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication application(argc, argv);
    // The style, palette and icon theme are set explicitly, so the desktop's own settings don't
    // change what is drawn and timed.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(orvane::style::schemePalette(false, orvane::violetRGB));
    orvane::style::loadSymbolFont();
    // Comes after QApplication has taken its own options out of argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
