// SPDX-License-Identifier: GPL-3.0-or-later
// What the shared look costs to draw: a cached background repainted, the same rendered afresh
// (a resize or a colour change), a glass card repainted and moved, and a themed popup opened
// and closed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <memory>

#include "core/store.h"
#include "features/themes.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fakes.h"
#include "ui/style/backgrounds.h"
#include "ui/style/colored_popup.h"
#include "ui/style/glass.h"
#include "ui/style/menu_row.h"
#include "ui/style/symbols.h"

namespace orvane {
namespace {

// At the screen's scale (one here), as the window's backing store would be.
QImage canvas(const QWidget& widget) {
    // Premultiplied ARGB is the format Qt's raster painter draws in directly, so pixel conversion
    // adds nothing to the timings.
    return QImage(widget.size(), QImage::Format_ARGB32_Premultiplied);
}

// Each pass draws the same size and colours, so this is the baseline for the two benchmarks below
// that force new drawing.
void BM_BackgroundRepaint(benchmark::State& run) {
    OrvaneBackground background;
    background.resize(900, 600);
    QImage image = canvas(background);
    // One render before the loop keeps the first drawing, the one that has to be made from
    // nothing, out of the timings.
    background.render(&image);
    for (auto _ : run) {
        background.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BackgroundRepaint)->Unit(benchmark::kMicrosecond);

// The accent alternates, so what was drawn for the previous pass can't serve the next. The first
// pass sets defaultPopup, which already differs from the defaultAccent given to the constructor.
void BM_BackgroundRenderedAfresh(benchmark::State& run) {
    PanelBackground background(themes::defaultPanel, themes::defaultAccent);
    background.resize(900, 600);
    QImage image = canvas(background);
    bool flip = false;
    for (auto _ : run) {
        flip = !flip;
        background.setColors(themes::defaultPanel,
                             flip ? themes::defaultPopup : themes::defaultAccent);
        background.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BackgroundRenderedAfresh)->Unit(benchmark::kMicrosecond);

void BM_OrvaneBackgroundRenderedAfresh(benchmark::State& run) {
    OrvaneBackground background;
    // Made for the wider of the two sizes, so one image takes both and no allocation falls into
    // the timed loop.
    QImage image(QSize(901, 600), QImage::Format_ARGB32_Premultiplied);
    bool flip = false;
    for (auto _ : run) {
        flip = !flip;
        // One pixel of width is enough to make each pass a resize: 901, 900, 901 and so on. The
        // cost of drawing stays practically the same between the two.
        background.resize(flip ? 901 : 900, 600);
        background.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OrvaneBackgroundRenderedAfresh)->Unit(benchmark::kMicrosecond);

void BM_GlassCardRepaint(benchmark::State& run) {
    OrvaneBackground background;
    background.resize(900, 600);
    auto* card = new Glass(&background);
    // The background is the card's parent and deletes it, so the raw pointer must not be deleted
    // here.
    card->setGeometry(24, 120, 852, 110);
    QImage whole = canvas(background);
    // Rendering the parent also draws its child card, so both have been painted once before the
    // loop. The image itself isn't read afterwards.
    background.render(&whole);
    QImage image = canvas(*card);
    for (auto _ : run) {
        card->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GlassCardRepaint)->Unit(benchmark::kMicrosecond);

// A card moving over its background, as in a scrolling list: its face is drawn afresh each time.
void BM_GlassCardMoved(benchmark::State& run) {
    OrvaneBackground background;
    background.resize(900, 600);
    auto* card = new Glass(&background);
    card->setGeometry(24, 120, 852, 110);
    QImage whole = canvas(background);
    background.render(&whole);
    QImage image = canvas(*card);
    int y = 120;
    for (auto _ : run) {
        // The card steps from 121 to 220 and then returns to 120, so its position differs from the
        // one before in each pass and it stays inside the 600-pixel-high background.
        y = y < 220 ? y + 1 : 120;
        card->move(24, y);
        card->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GlassCardMoved)->Unit(benchmark::kMicrosecond);

void BM_PopupOpenAndClose(benchmark::State& run) {
    platform::FakeFiles files;
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    // Declared after the fakes and before the bar: locals are destroyed in reverse, so the bar
    // goes first, then the store, then the fakes it was given.
    OrvaneStore store(StoreServices{files, clock, timers, notifications, input, applications});
    QWidget bar;
    bar.setGeometry(400, 846, 600, 54);
    auto* popup = new ColoredPopup(
        store, new QLabel(QStringLiteral("Menu")),
        [](QVBoxLayout& column, const ColoredPopup::Close& close) {
            for (int i = 0; i < 11; ++i)
                column.addWidget(new MenuRow(QStringLiteral("Row %1").arg(i), "circle", close));
        },
        &bar);
    popup->move(8, 5);
    bar.show();
    for (auto _ : run) {
        popup->setShowing(true);
        // Sized anew in each pass, after the popup is shown, so allocating the image is part of
        // the measured time.
        QImage image = canvas(*popup->popover());
        popup->popover()->render(&image);
        popup->setShowing(false);
        // No event loop runs here, so widgets handed to deleteLater() would pile up from pass to
        // pass. Sending the deferred deletes destroys them within the pass that closed the popup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_PopupOpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, because that is when Qt picks its platform
    // plugin. With "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    orvane::style::loadSymbolFont();
    // QApplication has already removed the options it knows from argc and argv, so the benchmark
    // library parses what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
