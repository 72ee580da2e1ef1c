// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/notifications.h"

namespace orvane {

// Notifications whose bodies, written by the user, reach the desktop as views show user text:
// bounded, without controls, isolated. What the store keeps is unchanged.
class ShownNotifications final : public platform::Notifications {
  public:
    explicit ShownNotifications(platform::Notifications& desktop) : desktop_(desktop) {}

    void requestPermission() override { desktop_.requestPermission(); }
    void post(const platform::Notification& notification) override;

  private:
    platform::Notifications& desktop_;
};

}  // namespace orvane
