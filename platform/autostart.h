// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane::platform {

// Whether Orvane starts at login ("Start Orvane at login" in the settings).
class Autostart {
  public:
    virtual ~Autostart() = default;

    virtual bool enabled() const = 0;

    // Writes or removes the login entry. A failure is silent and changes nothing: enabled()
    // afterwards tells what holds.
    virtual void setEnabled(bool on) = 0;
};

}  // namespace orvane::platform
