// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_owners.h"
#include "platform/window_control.h"

namespace orvane::platform {

// Other applications' windows through EWMH: the window manager is asked to move and resize
// (_NET_MOVERESIZE_WINDOW), so it keeps its own rules and decorations. X11 lets any client do
// this, so the session is trusted whenever there is an X server. Rectangles are converted
// between the X server's pixels and Qt's device-independent pixels with the primary screen's
// device pixel ratio. Create it after the QApplication.
class X11WindowControl final : public WindowControl {
  public:
    bool trusted() const override { return x11_.usable(); }
    void requestPermission() override {}

    std::optional<WindowHandle> focusedWindow(std::int64_t processId) override;
    std::optional<WindowKind> kind(WindowHandle window) override;
    std::optional<bool> minimised(WindowHandle window) override;
    std::optional<bool> fullScreen(WindowHandle window) override;
    std::optional<Rect> frame(WindowHandle window) override;
    std::optional<bool> canMove(WindowHandle window) override;
    std::optional<bool> canResize(WindowHandle window) override;
    bool setSize(WindowHandle window, double width, double height) override;
    bool setPosition(WindowHandle window, double x, double y) override;

  private:
    struct Decorations {
        std::uint32_t left = 0, right = 0, top = 0, bottom = 0;  // the frame around the client
        std::uint32_t border = 0;                                // the client's own border
    };

    x11::Reply<xcb_get_property_reply_t> property(WindowHandle window, x11::Atom atom) const;
    std::optional<bool> hasState(WindowHandle window, x11::Atom state) const;
    std::optional<bool> allows(WindowHandle window, x11::Atom action) const;
    void moveResize(WindowHandle window, std::uint32_t flags,
                    const std::array<std::int32_t, 4>& geometry) const;

    x11::Connection x11_;
    x11::WindowOwners owners_{x11_};
};

}  // namespace orvane::platform
