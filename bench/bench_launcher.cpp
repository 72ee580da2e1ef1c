// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher with 2,000 applications: one keystroke in the search field (filter, rows, layout
// and the window's repaint), the filter alone, and the rebuild that follows a change of the
// application folders (names folded and collated, the list sorted).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStyleFactory>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/store.h"
#include "features/launcher_search.h"
#include "platform/fake/fake_desktop_entries.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fake_opening.h"
#include "platform/fake/fakes.h"
#include "platform/linux/icons.h"
#include "platform/linux/qt_url_parser.h"
#include "ui/launcher/launcher_list.h"
#include "ui/launcher/launcher_screen.h"
#include "ui/style/text_field.h"

namespace orvane {
namespace {

constexpr int applicationCount = 2000;

// Names like a desktop's: a few words from small lists, some with version numbers, so that
// queries match many, some or one.
std::vector<platform::DesktopEntry> syntheticEntries() {
    static constexpr std::array first = {"Gnome", "KDE",    "Open",   "Simple", "Web",   "Disk",
                                         "Sound", "Photo",  "Video",  "Text",   "Code",  "Mail",
                                         "Chess", "Office", "System", "Power",  "Cloud", "Music",
                                         "Net",   "Font",   "Color",  "Map",    "Game",  "Print"};
    static constexpr std::array second = {"Editor",   "Viewer",    "Manager", "Player",   "Browser",
                                          "Monitor",  "Studio",    "Client",  "Tool",     "Reader",
                                          "Recorder", "Converter", "Center",  "Settings", "Shell"};
    std::vector<platform::DesktopEntry> entries;
    entries.reserve(applicationCount);
    for (int i = 0; i < applicationCount; ++i) {
        platform::DesktopEntry entry;
        entry.id = "org.example.app" + std::to_string(i);
        entry.path = "/usr/share/applications/" + entry.id + ".desktop";
        entry.name.append(first[static_cast<std::size_t>(i) % first.size()]);
        entry.name.push_back(' ');
        entry.name.append(second[static_cast<std::size_t>(i / 7) % second.size()]);
        if (i % 3 == 0) {
            entry.name.push_back(' ');
            entry.name.append(std::to_string(i % 40));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The queries a user types, one keystroke after another, and back again.
const std::vector<QString>& keystrokes() {
    static const std::vector<QString> queries = {
        QStringLiteral("e"),         QStringLiteral("ed"),
        QStringLiteral("edi"),       QStringLiteral("edit"),
        QStringLiteral("edito"),     QStringLiteral("editor"),
        QStringLiteral("editor "),   QStringLiteral("editor 1"),
        QStringLiteral("editor 12"), QStringLiteral("editor 1"),
        QStringLiteral("editor "),   QStringLiteral("editor"),
        QStringLiteral("edit"),      QStringLiteral("ed"),
        QStringLiteral("e"),         QString()};
    return queries;
}

struct Services {
    platform::FakeFiles files;
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    platform::FakeDesktopEntries entries;
    platform::FakeOpening opening;
    platform::QtUrlParser urls;
    platform::Icons icons;
};

// The screen with the synthetic catalogue, shown, every query typed once so the rows' icons are
// cached as they are after the first seconds of use.
class ShownLauncher {
  public:
    ShownLauncher()
        : store_(StoreServices{services_.files, services_.clock, services_.timers,
                               services_.notifications, services_.input, services_.applications}),
          screen_(store_, withEntries()) {
        screen_.resize(620, 520);
        screen_.show();
        QApplication::processEvents();
        for (const QString& query : keystrokes()) {
            screen_.searchField()->setText(query);
            screen_.repaint();
        }
    }

    LauncherScreen& screen() { return screen_; }

  private:
    LauncherServices withEntries() {
        services_.entries.all = syntheticEntries();
        return {services_.entries, services_.opening, services_.urls, services_.applications,
                services_.icons};
    }

    Services services_;
    OrvaneStore store_;
    LauncherScreen screen_;
};

// A keystroke as the user sees it: the field and the list laid out and painted again.
void BM_LauncherKeystroke(benchmark::State& run) {
    ShownLauncher shown;
    LauncherScreen& screen = shown.screen();
    std::size_t next = 0;
    for (auto _ : run) {
        screen.searchField()->setText(keystrokes()[next]);
        screen.list()->doItemsLayout();
        screen.list()->viewport()->repaint();
        screen.searchField()->repaint();
        QApplication::processEvents();
        next = (next + 1) % keystrokes().size();
    }
}
BENCHMARK(BM_LauncherKeystroke)->Unit(benchmark::kMillisecond);

// The same with the whole window painted again, background and heading included: an upper bound.
void BM_LauncherKeystrokeWholeWindow(benchmark::State& run) {
    ShownLauncher shown;
    LauncherScreen& screen = shown.screen();
    std::size_t next = 0;
    for (auto _ : run) {
        screen.searchField()->setText(keystrokes()[next]);
        screen.list()->doItemsLayout();
        screen.repaint();
        QApplication::processEvents();
        next = (next + 1) % keystrokes().size();
    }
}
BENCHMARK(BM_LauncherKeystrokeWholeWindow)->Unit(benchmark::kMillisecond);

std::vector<launcher::Candidate> syntheticCandidates() {
    std::vector<launcher::Candidate> list;
    for (const auto& entry : syntheticEntries())
        list.push_back({entry.path, entry.name});
    return list;
}

void BM_LauncherFilter(benchmark::State& run) {
    launcher::LauncherSearch search;
    search.setCandidates(syntheticCandidates());
    std::size_t next = 0;
    for (auto _ : run) {
        auto shown = search.filter(keystrokes()[next].toStdString());
        benchmark::DoNotOptimize(shown.data());
        next = (next + 1) % keystrokes().size();
    }
}
BENCHMARK(BM_LauncherFilter)->Unit(benchmark::kMicrosecond);

// A change of the folders: the list built again with the names' keys kept.
void BM_LauncherRebuild(benchmark::State& run) {
    launcher::LauncherSearch search;
    const auto list = syntheticCandidates();
    search.setCandidates(list);
    for (auto _ : run) {
        search.setCandidates(list);
        benchmark::DoNotOptimize(search.sorted().data());
    }
}
BENCHMARK(BM_LauncherRebuild)->Unit(benchmark::kMillisecond);

// The first build, or a locale change: every name folded and collated.
void BM_LauncherFirstBuild(benchmark::State& run) {
    const auto list = syntheticCandidates();
    for (auto _ : run) {
        launcher::LauncherSearch search;
        search.setCandidates(list);
        benchmark::DoNotOptimize(search.sorted().data());
    }
}
BENCHMARK(BM_LauncherFirstBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
