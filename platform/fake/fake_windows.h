// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/observable.h"
#include "platform/screens.h"
#include "platform/window_control.h"

namespace orvane::platform {

// Other applications' windows, for the window keeper's tests. A read that the test sets to
// nothing behaves as a question that went unanswered.
class FakeWindowControl final : public WindowControl {
  public:
    // A window is fully known by default except for its frame, which stays nothing until the test
    // sets it. Setting another field to nothing makes just that one question go unanswered.
    struct Window {
        std::int64_t processId = 0;
        std::optional<WindowKind> kind = WindowKind::standard;
        std::optional<bool> minimised = false;
        std::optional<bool> fullScreen = false;
        std::optional<Rect> frame;
        std::optional<bool> canMove = true;
        std::optional<bool> canResize = true;
    };

    // One setSize or setPosition call as it was asked for. The equality lets a test compare the
    // recorded list with the writes it expects, order included.
    struct Write {
        enum class What { size, position };
        WindowHandle window = 0;
        What what = What::size;
        double first = 0;   // width or x
        double second = 0;  // height or y

        friend bool operator==(const Write&, const Write&) = default;
    };

    bool trusted() const override { return isTrusted; }
    void requestPermission() override { ++permissionRequests; }

    std::optional<WindowHandle> focusedWindow(std::int64_t processId) override {
        // The focused handle counts only while it is still in `windows` and belongs to the process
        // asked about. A handle left over from an erased window gives nothing, as if no window had
        // the focus.
        const Window* window = focused ? find(*focused) : nullptr;
        if (window == nullptr || window->processId != processId)
            return std::nullopt;
        return focused;
    }

    std::optional<WindowKind> kind(WindowHandle window) override {
        return read(window, &Window::kind);
    }
    std::optional<bool> minimised(WindowHandle window) override {
        return read(window, &Window::minimised);
    }
    std::optional<bool> fullScreen(WindowHandle window) override {
        return read(window, &Window::fullScreen);
    }
    std::optional<Rect> frame(WindowHandle window) override { return read(window, &Window::frame); }
    std::optional<bool> canMove(WindowHandle window) override {
        return read(window, &Window::canMove);
    }
    std::optional<bool> canResize(WindowHandle window) override {
        return read(window, &Window::canResize);
    }

    // Writes are recorded; unless refused, they change the window's frame at once.
    bool setSize(WindowHandle window, double width, double height) override {
        // Recorded before the checks, so refused writes and writes to unknown windows are in the
        // list too.
        writes.push_back({window, Write::What::size, width, height});
        Window* target = find(window);
        if (refuseWrites || target == nullptr)
            return false;
        // A window whose frame is nothing still accepts the write and reports success, but no size
        // is stored, and frame() goes on answering nothing.
        if (target->frame) {
            target->frame->width = width;
            target->frame->height = height;
        }
        return true;
    }
    bool setPosition(WindowHandle window, double x, double y) override {
        writes.push_back({window, Write::What::position, x, y});
        Window* target = find(window);
        if (refuseWrites || target == nullptr)
            return false;
        // Only the origin changes. With a frame of 0, 0, 800, 600, a move to 50, 20 leaves 50, 20,
        // 800, 600, so the order of a size and a position write does not affect the final frame.
        if (target->frame) {
            target->frame->x = x;
            target->frame->y = y;
        }
        return true;
    }

    bool isTrusted = true;
    int permissionRequests = 0;
    std::optional<WindowHandle> focused;
    std::map<WindowHandle, Window> windows;
    bool refuseWrites = false;
    std::vector<Write> writes;

  private:
    // Null for an unknown handle. The pointer leads into the map, where it survives other windows
    // being added but not this one being erased.
    Window* find(WindowHandle window) {
        const auto found = windows.find(window);
        return found == windows.end() ? nullptr : &found->second;
    }
    // Shared by the single-field questions above: the member pointer picks the field, and T
    // follows from its type. An unknown window and a field set to nothing both answer nothing, so
    // a caller cannot tell them apart.
    template <class T>
    std::optional<T> read(WindowHandle window, std::optional<T> Window::*field) {
        const Window* found = find(window);
        return found == nullptr ? std::nullopt : found->*field;
    }
};

// A screen the test sets; every set() is a change.
class FakeScreens final : public Screens {
  public:
    // By default there is a screen, with both of its rectangles set to the same 1440 by 900 area.
    // Pass nothing to start without a screen.
    explicit FakeScreens(std::optional<ScreenFrames> initial = ScreenFrames{{0, 0, 1440, 900},
                                                                            {0, 0, 1440, 900}})
        : screen_(std::move(initial)) {}

    std::optional<ScreenFrames> primary() const override { return screen_.get(); }
    Subscription onChange(std::function<void()> changed) override {
        // The property hands its listeners a value, but this interface's callback takes none, so
        // the value is dropped here and a listener that needs it has to ask primary().
        return screen_.subscribe([changed = std::move(changed)](const auto&) { changed(); });
    }

    void set(std::optional<ScreenFrames> screen) { screen_.set(std::move(screen)); }

  private:
    Property<std::optional<ScreenFrames>> screen_;
};

}  // namespace orvane::platform
