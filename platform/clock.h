// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/instant.h"

namespace orvane::platform {

class Clock {
  public:
    virtual ~Clock() = default;

    // The current wall-clock time.
    virtual Instant now() const = 0;

    // Seconds since boot, not advancing while the computer sleeps.
    virtual double uptime() const = 0;
};

}  // namespace orvane::platform
