// SPDX-License-Identifier: GPL-3.0-or-later
// What the bar costs on a busy desktop (10 groups, 15 pins, 25 running apps): one tick that moves
// only the store's `now` (into the next minute, so the clock is redrawn), with the store's own tick
// alone beside it for comparison; and a rebuild of every tile of the strip, laid out and painted.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "bench/bench_store.h"
#include "bench/bench_views.h"
#include "features/items.h"
#include "features/themes.h"
#include "platform/fake/fake_opening.h"
#include "platform/linux/icons.h"
#include "platform/linux/qt_url_parser.h"
#include "ui/bar/bar.h"
#include "ui/bar/bar_strip.h"
#include "ui/style/symbols.h"

namespace orvane {
namespace {

// Pins and running apps take these nine in turn by index modulo the array's size: pin 9 has the
// same icon as pin 0, and app 24 gets index 6, "multimedia-player".
const char* const iconNames[] = {
    "system-file-manager",    "web-browser",  "utilities-terminal", "accessories-text-editor",
    "accessories-calculator", "help-browser", "multimedia-player",  "preferences-system",
    "system-software-install"};

// A desktop with its store, fakes and a shown bar.
struct Desk {
    // Builds the desk in the order its parts depend on each other: the pins' files on disk, the
    // saved state, the running apps, the store started from both, and last the bar over that
    // store.
    Desk() {
        OrvaneState saved;
        for (int i = 0; i < 10; ++i) {
            Group group;
            group.name = "Group " + std::to_string(i);
            group.items = {"https://example.org/" + std::to_string(i), "/home/tester/Folder"};
            saved.groups.push_back(group);
        }
        std::vector<std::string> pins;
        for (int i = 0; i < 15; ++i)
            pins.push_back(entry("pin" + std::to_string(i), iconNames[i % std::size(iconNames)]));
        saved.pinned = pins;
        std::vector<platform::RunningApp> apps;
        for (int i = 0; i < 25; ++i) {
            platform::RunningApp app;
            app.processId = 1000 + i;
            app.localizedName = "App " + std::to_string(i);
            // No file is written at this path, unlike for the pins; the app brings its name and
            // icon in its own fields. The "run" prefix keeps these paths apart from the "pin"
            // ones.
            app.desktopFilePath =
                folder.path().toStdString() + "/run" + std::to_string(i) + ".desktop";
            app.iconName = iconNames[i % std::size(iconNames)];
            apps.push_back(app);
        }
        // Has to come before start(), which reads the running applications.
        bench.applications.apps = std::move(apps);
        bench.start(saved);
        bar = std::make_unique<Bar>(
            BarServices{*bench.store, actions, opening, urls, bench.applications, icons,
                        [] { return std::optional<std::string>("75%"); }, ClockFormsCache()});
        bar->setGeometry(0, 846, 1440, 54);
        bar->show();
        // Finishes the work that showing the bar has posted, so it doesn't land in the first timed
        // pass.
        settle();
    }

    // Writes a small desktop file for a pin and registers its name with the fake opener, then
    // returns the path to be saved as the pin. The file is flushed and closed when `file` goes out
    // of scope.
    std::string entry(const std::string& id, const std::string& icon) {
        const std::string path = folder.path().toStdString() + "/" + id + ".desktop";
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly);
        file.write(
            ("[Desktop Entry]\nType=Application\nName=" + id + "\nIcon=" + icon + "\n").c_str());
        opening.names[path] = id;
        return path;
    }

    static void settle() {
        // processEvents() doesn't deliver deferred deletes by itself, so they are sent explicitly;
        // otherwise replaced widgets would stay alive across passes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Declared first and so destroyed last: the folder with the pins' files is removed after the
    // bar and the store are gone.
    QTemporaryDir folder;
    BenchStore bench;
    platform::FakeOpening opening;
    platform::QtUrlParser urls;
    platform::Icons icons;
    NoBarActions actions;
    // Declared last so that it is destroyed first, while the store, the fakes and the icons handed
    // to it still exist.
    std::unique_ptr<Bar> bar;
};

void BM_StoreTickAlone(benchmark::State& run) {
    Desk desk;
    // Without the bar, what remains is the store's own share of BM_BarTickOnlyNow; the difference
    // between the two is the bar's.
    desk.bar.reset();
    for (auto _ : run) {
        desk.bench.clock.advance(60);
        desk.bench.store->tick();
    }
}
BENCHMARK(BM_StoreTickAlone)->Unit(benchmark::kMicrosecond);

void BM_BarTickOnlyNow(benchmark::State& run) {
    Desk desk;
    // Taken after the desk has settled, so the rebuilds of the first build don't count. The check
    // after the loop fails the benchmark if a tick rebuilt the strip, since the timing would then
    // be of something else.
    const int rebuilds = desk.bar->strip()->rebuilds();
    for (auto _ : run) {
        desk.bench.clock.advance(60);
        desk.bench.store->tick();
        Desk::settle();
    }
    if (desk.bar->strip()->rebuilds() != rebuilds)
        run.SkipWithError("a now-only tick rebuilt the strip");
}
BENCHMARK(BM_BarTickOnlyNow)->Unit(benchmark::kMicrosecond);

void BM_BarFullStripRebuild(benchmark::State& run) {
    Desk desk;
    // A copy, so that its icon size can be changed while the groups, pins and apps stay as the
    // store gave them.
    bar::StripModel model = desk.bar->strip()->model();
    const int created = desk.bar->strip()->created();
    const auto tiles = static_cast<int>(desk.bar->strip()->tiles().size());
    for (auto _ : run) {
        // Another icon size makes every tile anew.
        model.iconSize = model.iconSize == 32 ? 33 : 32;
        desk.bar->strip()->show(model);
        Desk::settle();
    }
    // The number of tiles stays the same while only the size changes, so with 50 tiles and 10
    // passes exactly 500 must have been created. Fewer would mean that some were reused and the
    // timing isn't of a full rebuild.
    if (desk.bar->strip()->created() - created != tiles * static_cast<int>(run.iterations()))
        run.SkipWithError("not every tile was made anew");
    run.counters["tiles"] = tiles;
}
BENCHMARK(BM_BarFullStripRebuild)->Unit(benchmark::kMillisecond);

void BM_BarIconSizeThroughTheStore(benchmark::State& run) {
    Desk desk;
    double size = 32;
    for (auto _ : run) {
        // Alternates 33, 32, 33 and so on, so from the second pass on each call is a real change.
        // Unlike the benchmark above, this one includes the way from the setting through the store
        // to the strip.
        size = size == 32 ? 33 : 32;
        themes::setIconSize(*desk.bench.store, size);
        Desk::settle();
    }
}
BENCHMARK(BM_BarIconSizeThroughTheStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    return orvane::runViewBenchmarks(argc, argv);
}
