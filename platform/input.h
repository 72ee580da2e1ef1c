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

    // Whether there was input within the last `seconds`. Input ages no faster than time passes,
    // so an implementation may answer yes from an earlier reading without asking again.
    virtual bool inputWithin(double seconds) const { return secondsSinceLastInput() < seconds; }

    virtual MouseButtons mouseButtons() const = 0;
};

}  // namespace orvane::platform
