// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "platform/timer.h"

namespace orvane::platform {

// Repeating timers on the Qt event loop of the thread that creates them (the main thread).
class QtTimers final : public Timers {
  public:
    std::unique_ptr<Timer> repeat(double interval, std::function<void()> fire) override;
};

}  // namespace orvane::platform
