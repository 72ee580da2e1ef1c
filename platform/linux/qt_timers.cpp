// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_timers.h"

#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

namespace orvane::platform {

namespace {

class QtTimer final : public Timer {
  public:
    QtTimer(int milliseconds, std::function<void()> fire) {
        // Coarse: a few percent of slack lets the system batch wake-ups, and no caller needs
        // better than that.
        timer_.setTimerType(Qt::CoarseTimer);
        timer_.setInterval(milliseconds);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(fire));
        timer_.start();
    }

  private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<Timer> QtTimers::repeat(double interval, std::function<void()> fire) {
    // At least 1 ms: a zero interval would fire at every turn of the event loop.
    double milliseconds = std::round(interval * 1000.0);
    if (!(milliseconds >= 1.0))
        milliseconds = 1.0;
    milliseconds = std::min(milliseconds, double{INT_MAX});
    return std::make_unique<QtTimer>(static_cast<int>(milliseconds), std::move(fire));
}

}  // namespace orvane::platform
