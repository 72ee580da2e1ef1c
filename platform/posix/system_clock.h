// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clock.h"

namespace orvane::platform {

class SystemClock final : public Clock {
  public:
    Instant now() const override;
    // CLOCK_MONOTONIC, which stands still while the computer is suspended.
    double uptime() const override;
};

// CLOCK_BOOTTIME in seconds: it runs on while the computer sleeps, as the session's idle time does.
double bootSeconds();

}  // namespace orvane::platform
