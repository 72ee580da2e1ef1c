// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/window_control.h"

namespace orvane::platform {

// The window keeper's road under a Wayland session: there is none. Wayland has no protocol
// through which one client moves or resizes another's windows, so the session is never trusted
// and every question goes unanswered.
class WaylandWindowControl final : public WindowControl {
  public:
    bool trusted() const override { return false; }
    void requestPermission() override {}
    bool permissionPossible() const override { return false; }

    std::optional<WindowHandle> focusedWindow(std::int64_t /*processId*/) override { return {}; }
    std::optional<WindowKind> kind(WindowHandle /*window*/) override { return {}; }
    std::optional<bool> minimised(WindowHandle /*window*/) override { return {}; }
    std::optional<bool> fullScreen(WindowHandle /*window*/) override { return {}; }
    std::optional<Rect> frame(WindowHandle /*window*/) override { return {}; }
    std::optional<bool> canMove(WindowHandle /*window*/) override { return {}; }
    std::optional<bool> canResize(WindowHandle /*window*/) override { return {}; }
    bool setSize(WindowHandle /*window*/, double /*width*/, double /*height*/) override {
        return false;
    }
    bool setPosition(WindowHandle /*window*/, double /*x*/, double /*y*/) override { return false; }
};

}  // namespace orvane::platform
