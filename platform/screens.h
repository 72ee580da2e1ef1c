// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>

#include "core/observable.h"
#include "platform/rect.h"

namespace orvane::platform {

struct ScreenFrames {
    Rect frame;         // the whole screen
    Rect visibleFrame;  // the screen less the desktop's own panels and struts

    friend bool operator==(const ScreenFrames&, const ScreenFrames&) = default;
};

// The screens of the session, in top-left-origin coordinates; callers that reason bottom-left
// convert.
class Screens {
  public:
    virtual ~Screens() = default;

    // The primary screen, the one that holds the desktop's main panel; nothing when the session
    // reports no screen.
    virtual std::optional<ScreenFrames> primary() const = 0;

    // Calls changed on the main thread after a screen was added or removed, the primary screen
    // changed, or a screen's frame or visible frame changed. Several changes at once may give
    // several calls. Calls end when the Subscription is destroyed.
    [[nodiscard]] virtual Subscription onChange(std::function<void()> changed) = 0;
};

}  // namespace orvane::platform
