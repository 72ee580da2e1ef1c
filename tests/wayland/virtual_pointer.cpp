// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/wayland/virtual_pointer.h"

#if ORVANE_VIRTUAL_POINTER
#include <wayland-client.h>

#include <chrono>
#include <cstring>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace orvane::testing {
namespace {

// The constructor registers the object itself as the listener data, so this callback casts it back
// and leaves the choice of what to bind to found(). It runs only while events are dispatched,
// which here happens inside the roundtrips.
void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    static_cast<VirtualPointer*>(data)->found(registry, name, interface, version);
}

// libwayland aborts on an event whose listener entry is null, so this slot is filled although
// removals are ignored.
void onGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

// libwayland keeps the address of the listener rather than a copy, so it has to outlive every
// registry; static storage gives it that.
constexpr wl_registry_listener registryListener{onGlobal, onGlobalRemove};

}  // namespace

VirtualPointer::VirtualPointer(int outputWidth, int outputHeight)
    : width_(outputWidth), height_(outputHeight) {
    display_ = wl_display_connect(nullptr);
    // Without a connection every other handle stays null, and the remaining methods test those
    // handles instead of a separate flag.
    if (display_ == nullptr)
        return;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    // Blocks until the compositor has announced its globals, so found() has already filled
    // manager_ and seat_ when they are tested below.
    wl_display_roundtrip(display_);
    if (manager_ != nullptr && seat_ != nullptr) {
        pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, seat_);
        // Makes sure the compositor has processed the creation request before the constructor
        // returns.
        wl_display_roundtrip(display_);
    }
}

// Goes from the device back to the connection: proxies must be destroyed before the display they
// belong to is disconnected. Each handle is tested because the constructor can stop at any stage.
VirtualPointer::~VirtualPointer() {
    if (pointer_ != nullptr)
        zwlr_virtual_pointer_v1_destroy(pointer_);
    if (manager_ != nullptr)
        zwlr_virtual_pointer_manager_v1_destroy(manager_);
    if (seat_ != nullptr)
        wl_seat_destroy(seat_);
    if (registry_ != nullptr)
        wl_registry_destroy(registry_);
    if (display_ != nullptr)
        wl_display_disconnect(display_);
}

// Keeps the first global of each kind; the null tests make a second seat pass unnoticed instead of
// overwriting, and leaking, the bound one. Both are bound at version 1, so only requests of that
// version may be used on them.
void VirtualPointer::found(wl_registry* registry, std::uint32_t name, const char* interface,
                           std::uint32_t /*version*/) {
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0 &&
        manager_ == nullptr) {
        manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat_ == nullptr) {
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}

std::optional<std::string> VirtualPointer::unavailable() const {
    if (display_ == nullptr)
        return "no Wayland display to connect to";
    if (manager_ == nullptr)
        return "the compositor offers no virtual pointers (zwlr_virtual_pointer_manager_v1)";
    // With a manager present, the constructor skips creating the device only when no seat was
    // bound, hence this reason.
    if (pointer_ == nullptr)
        return "the compositor has no seat";
    return std::nullopt;
}

std::uint32_t VirtualPointer::now() const {
    // Milliseconds cut to the protocol's 32 bits, so the value wraps after about 49.7 days of
    // clock time.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void VirtualPointer::moveTo(int x, int y) {
    // The shell tests' startOrvane() moves the pointer without asking unavailable() first, so a
    // missing device has to be harmless here.
    if (pointer_ == nullptr)
        return;
    // The position is sent as a fraction of the extent: with a 1440x900 output, 720,450 lands in
    // the centre. Coordinates must not be negative, since the unsigned conversion would turn -1
    // into 4294967295.
    zwlr_virtual_pointer_v1_motion_absolute(
        pointer_, now(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
        static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_));
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(display_);
}

void VirtualPointer::send(std::uint32_t state, std::uint32_t button) {
    if (pointer_ == nullptr)
        return;
    zwlr_virtual_pointer_v1_button(pointer_, now(), button, state);
    // The frame closes the group of events that belong together; the roundtrip then waits until
    // the compositor has handled it, though clients may still have to react.
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(display_);
}

void VirtualPointer::press(std::uint32_t button) {
    send(WL_POINTER_BUTTON_STATE_PRESSED, button);
}

void VirtualPointer::release(std::uint32_t button) {
    send(WL_POINTER_BUTTON_STATE_RELEASED, button);
}

}  // namespace orvane::testing

#else

// Built without the protocol's definition: every test that needs the pointer skips.
namespace orvane::testing {

VirtualPointer::VirtualPointer(int outputWidth, int outputHeight)
    : width_(outputWidth), height_(outputHeight) {}
VirtualPointer::~VirtualPointer() = default;
// Always gives a reason, so callers that ask first skip, and the empty methods below serve those
// that do not.
std::optional<std::string> VirtualPointer::unavailable() const {
    return "built without wlr-virtual-pointer: run scripts/fetch-wayland-sources";
}
void VirtualPointer::moveTo(int /*x*/, int /*y*/) {}
void VirtualPointer::press(std::uint32_t /*button*/) {}
void VirtualPointer::release(std::uint32_t /*button*/) {}
void VirtualPointer::found(wl_registry* /*registry*/, std::uint32_t /*name*/,
                           const char* /*interface*/, std::uint32_t /*version*/) {}

}  // namespace orvane::testing

#endif
