// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QIcon>

#include "ui/bar/bar_services.h"
#include "ui/style/program_look.h"
#include "ui/style/symbols.h"

namespace orvane {

// The shell's side of the bar, which the benchmarks never call.
class NoBarActions final : public BarActions {
  public:
    void openLauncher() override {}
    void openSettings() override {}
    void openPivloSignal() override {}
    void openCommandCenter() override {}
    void restoreAndQuit() override {}
};

// The main of a benchmark of views: one application on the offscreen platform in the program's
// look, with the icon theme and the symbol font the program uses.
inline int runViewBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication application(argc, argv);
    style::useProgramLook(application);
    style::loadSymbolFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvane
