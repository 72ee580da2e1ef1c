// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "platform/rect.h"

namespace orvane::platform {

// An opaque handle of another application's top-level window.
using WindowHandle = std::uint64_t;

enum class WindowKind {
    standard,  // an ordinary document or application window
    other,     // dialogs, panels, utility windows, menus and the like
};

// Reading and changing other applications' windows, for the window keeper. Every call that must
// ask the window system waits a bounded time (timeLimit); a call that gets no answer in time
// reports nothing (or false), and the caller abandons its attempt. Rectangles are frames:
// the window with its decorations, in global top-left-origin coordinates.
class WindowControl {
  public:
    static constexpr double timeLimit = 0.15;  // seconds per question to the window system

    virtual ~WindowControl() = default;

    // Whether this session lets the program move other applications' windows.
    virtual bool trusted() const = 0;

    // Asks the desktop to grant the permission, where it has such a prompt; nothing is awaited.
    virtual void requestPermission() = 0;

    // False where no permission can help: under a Wayland session no protocol lets one program
    // move another's windows, so trusted() stays false and there is nothing to ask for.
    virtual bool permissionPossible() const { return true; }

    // The focused window, when it belongs to the application of that processId (as RunningApp
    // keys it); nothing otherwise or on failure.
    virtual std::optional<WindowHandle> focusedWindow(std::int64_t processId) = 0;

    // Nothing when the question went unanswered.
    virtual std::optional<WindowKind> kind(WindowHandle window) = 0;
    virtual std::optional<bool> minimised(WindowHandle window) = 0;
    virtual std::optional<bool> fullScreen(WindowHandle window) = 0;
    virtual std::optional<Rect> frame(WindowHandle window) = 0;

    // Whether the window accepts moves and resizes from other programs.
    virtual std::optional<bool> canMove(WindowHandle window) = 0;
    virtual std::optional<bool> canResize(WindowHandle window) = 0;

    // Requests a new frame size, keeping the top-left corner, or a new top-left corner, keeping
    // the size. True when the request was delivered; the window (or its manager) may still round
    // the size (to its resize increments) or refuse.
    virtual bool setSize(WindowHandle window, double width, double height) = 0;
    virtual bool setPosition(WindowHandle window, double x, double y) = 0;

    // Counts what may have changed the answers about the focused window, a question that went
    // unanswered included: while the count stays, so do the answers. Nothing where changes are
    // not followed, which makes every answer worth asking for.
    virtual std::optional<std::uint64_t> changes() const { return std::nullopt; }
};

}  // namespace orvane::platform
