// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace orvane::testing {

// A pointer device of the test's own in the compositor, through wlr-virtual-pointer. The headless
// backend has no input devices, and a seat without a pointer gives its clients none: without this
// device no client of the session would get a single pointer event. Positions are in the output's
// pixels; the device lives as long as the object.
class VirtualPointer {
  public:
    // Connects to WAYLAND_DISPLAY; unavailable() says why when that failed.
    VirtualPointer(int outputWidth, int outputHeight);
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;
    ~VirtualPointer();

    std::optional<std::string> unavailable() const;

    void moveTo(int x, int y);
    void press(std::uint32_t button);
    void release(std::uint32_t button);

    // For the registry listener.
    void found(wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version);

  private:
    void send(std::uint32_t state, std::uint32_t button);
    std::uint32_t now() const;

    int width_;
    int height_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

}  // namespace orvane::testing
