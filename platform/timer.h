// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace orvane::platform {

// A running repeating timer; destroying it stops it, so the owner that holds it is never called
// after it is gone.
class Timer {
  public:
    virtual ~Timer() = default;
};

class Timers {
  public:
    virtual ~Timers() = default;

    // Calls fire every interval seconds on the main loop until the returned timer is destroyed.
    [[nodiscard]] virtual std::unique_ptr<Timer> repeat(double interval,
                                                        std::function<void()> fire) = 0;
};

}  // namespace orvane::platform
