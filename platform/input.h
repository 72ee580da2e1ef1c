// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane::platform {

struct MouseButtons {
    bool left = false;
    bool right = false;
};

class Input {
  public:
    virtual ~Input() = default;

    // Seconds since the last keyboard or pointer input of the whole session.
    virtual double secondsSinceLastInput() const = 0;

    virtual MouseButtons mouseButtons() const = 0;
};

}  // namespace orvane::platform
