// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orvane::platform {

struct Notification {
    std::string title;
    std::string body;
    std::string sound;       // a sound name; empty for silence
    std::string identifier;  // kept with the notification so it can be told apart
};

class Notifications {
  public:
    virtual ~Notifications() = default;

    // Answers are ignored; where the desktop asks no permission this does nothing.
    virtual void requestPermission() = 0;

    // Posts at once without waiting for the desktop; failures are silent.
    virtual void post(const Notification& notification) = 0;
};

}  // namespace orvane::platform
