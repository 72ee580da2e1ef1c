// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/session_lock.h"

namespace orvane::platform {

// A lock that another process holds while heldElsewhere is true.
class FakeSessionLock final : public SessionLock {
  public:
    bool tryTake() override {
        ++attempts;
        if (!held && !heldElsewhere)
            held = true;
        return held;
    }

    bool heldElsewhere = false;
    bool held = false;
    int attempts = 0;
};

}  // namespace orvane::platform
