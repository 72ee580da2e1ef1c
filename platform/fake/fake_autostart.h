// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/autostart.h"

namespace orvane::platform {

// A login entry that is a flag; failing makes setEnabled change nothing, as a full disk would.
class FakeAutostart final : public Autostart {
  public:
    bool enabled() const override { return on; }
    void setEnabled(bool value) override {
        ++writes;
        if (!failing)
            on = value;
    }

    bool on = false;
    bool failing = false;
    int writes = 0;
};

}  // namespace orvane::platform
