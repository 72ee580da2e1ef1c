// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_timers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace orvane::platform {
namespace {

// Runs the event loop until done() holds; the single shot only keeps a broken timer from
// hanging the test.
template <class Done>
void runEventLoopUntil(Done done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(0);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtTimers, FiresRepeatedlyOnTheEventLoopUntilDestroyed) {
    QtTimers timers;
    int fired = 0;
    auto timer = timers.repeat(0.001, [&] { ++fired; });
    EXPECT_EQ(fired, 0) << "nothing fires before the loop runs";
    runEventLoopUntil([&] { return fired >= 3; });
    EXPECT_GE(fired, 3);

    timer.reset();
    const int atStop = fired;
    // A second 1 ms timer firing a few times shows the loop ran long enough for the first one.
    int other = 0;
    auto witness = timers.repeat(0.001, [&] { ++other; });
    runEventLoopUntil([&] { return other >= 3; });
    EXPECT_EQ(fired, atStop);
}

TEST(QtTimers, MayBeDestroyedByItsOwnFiring) {
    QtTimers timers;
    std::unique_ptr<Timer> timer;
    int fired = 0;
    timer = timers.repeat(0.001, [&] {
        ++fired;
        timer.reset();
    });
    int other = 0;
    auto witness = timers.repeat(0.001, [&] { ++other; });
    runEventLoopUntil([&] { return fired > 0 && other >= 3; });
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer, nullptr);
}

}  // namespace
}  // namespace orvane::platform
