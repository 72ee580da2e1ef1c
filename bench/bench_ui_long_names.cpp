// SPDX-License-Identifier: GPL-3.0-or-later
// What names of 10 MB read from the file cost where they are shown: the pet shop opened with
// every pet so named, and the bar built with such pet and group names, each beside the same with
// names of 10 bytes. The views lay out only a bounded prefix of each name, so the two match.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QIcon>
#include <memory>
#include <string>

#include "bench/bench_store.h"
#include "bench/bench_views.h"
#include "features/pets.h"
#include "platform/fake/fake_opening.h"
#include "platform/linux/icons.h"
#include "platform/linux/qt_url_parser.h"
#include "ui/bar/bar.h"
#include "ui/settings/settings_screen.h"
#include "ui/style/symbols.h"

namespace orvane {
namespace {

OrvaneState namesOf(std::size_t length) {
    OrvaneState saved;
    for (const Pet& pet : Pet::all) {
        saved.names[std::string(pet.id)] = std::string(length, 'M');
        saved.owned.insert(std::string(pet.id));
    }
    for (int i = 0; i < 3; ++i) {
        Group group;
        group.name = std::string(length, 'G');
        group.items = {"https://example.org/" + std::to_string(i)};
        saved.groups.push_back(group);
    }
    return saved;
}

struct Views {
    explicit Views(std::size_t nameLength) { bench.start(namesOf(nameLength)); }

    void settle() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    BenchStore bench;
    platform::FakeOpening opening;
    platform::QtUrlParser urls;
    platform::Icons icons;
    NoBarActions actions;
};

void BM_PetShopOpened(benchmark::State& run) {
    Views views(static_cast<std::size_t>(run.range(0)));
    for (auto _ : run) {
        SettingsScreen screen(
            *views.bench.store,
            SettingsServices{views.opening, views.urls, views.icons, [] { return true; }, [] {}},
            QString::fromLatin1(SettingsScreen::petShopTab));
        screen.resize(850, 620);
        screen.show();
        views.settle();
    }
}
BENCHMARK(BM_PetShopOpened)->Arg(10)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_BarBuilt(benchmark::State& run) {
    Views views(static_cast<std::size_t>(run.range(0)));
    for (auto _ : run) {
        Bar bar(BarServices{*views.bench.store, views.actions, views.opening, views.urls,
                            views.bench.applications, views.icons,
                            [] { return std::optional<std::string>("75%"); }, ClockFormsCache()});
        bar.setGeometry(0, 846, 1440, 54);
        bar.show();
        views.settle();
    }
}
BENCHMARK(BM_BarBuilt)->Arg(10)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    return orvane::runViewBenchmarks(argc, argv);
}
