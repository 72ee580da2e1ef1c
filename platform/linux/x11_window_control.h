// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <optional>
#include <vector>

#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_owners.h"
#include "platform/window_control.h"

namespace orvane::platform {

// Other applications' windows through EWMH: the window manager is asked to move and resize
// (_NET_MOVERESIZE_WINDOW), so it keeps its own rules and decorations. X11 lets any client do
// this, so the session is trusted whenever there is an X server. Rectangles are converted
// between the X server's pixels and Qt's device-independent pixels with the primary screen's
// device pixel ratio.
//
// The keeper asks about the active window twice a second, so what that window says is kept and
// read again only when the X server reports a change: of _NET_ACTIVE_WINDOW on the root, of the
// window's properties, or of its geometry or its frame's (ConfigureNotify). Asking again with
// nothing changed asks the X server nothing. Other windows are asked about directly. Create it
// after the QApplication, on the main thread; change reports arrive through Qt's event loop.
class X11WindowControl final : public WindowControl, private QAbstractNativeEventFilter {
  public:
    X11WindowControl();
    X11WindowControl(const X11WindowControl&) = delete;
    X11WindowControl& operator=(const X11WindowControl&) = delete;
    X11WindowControl(X11WindowControl&&) = delete;
    X11WindowControl& operator=(X11WindowControl&&) = delete;
    ~X11WindowControl() override;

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
    std::optional<std::uint64_t> changes() const override;

  private:
    // A window listened to: the event mask it had from this client before, and what was added.
    struct Watch {
        xcb_window_t window = XCB_WINDOW_NONE;
        std::uint32_t before = 0;
        std::uint32_t added = 0;
    };

    // What is known of the active window; an unset part is read at its next use.
    struct Active {
        std::optional<xcb_window_t> window;  // unset: _NET_ACTIVE_WINDOW changed since read
        bool watched = false;  // change reports for the window and its frame are selected
        Watch client;
        Watch frame;  // the window manager's frame, the root's child that holds the window
        std::optional<std::int64_t> owner;  // the application key, as the running list has it
        std::optional<WindowKind> kind;
        std::optional<std::vector<std::uint32_t>> states;
        std::optional<Rect> frameRect;  // in X pixels
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The active window with its change reports selected, read again only after a change.
    std::optional<xcb_window_t> activeWindow();
    bool watch(xcb_window_t window);
    void unwatch();
    bool isActive(WindowHandle window);

    std::optional<WindowKind> readKind(WindowHandle window) const;
    std::optional<std::vector<std::uint32_t>> readStates(WindowHandle window) const;
    std::optional<Rect> readFrame(WindowHandle window) const;
    std::optional<bool> hasState(WindowHandle window, x11::Atom state);

    x11::Reply<xcb_get_property_reply_t> property(WindowHandle window, x11::Atom atom) const;
    std::optional<bool> allows(WindowHandle window, x11::Atom action) const;
    void moveResize(WindowHandle window, std::uint32_t flags,
                    const std::array<std::int32_t, 4>& geometry) const;

    x11::Connection x11_;
    x11::WindowOwners owners_{x11_};
    bool rootWatched_ = false;
    Active active_;
    std::uint64_t changes_ = 0;
};

}  // namespace orvane::platform
