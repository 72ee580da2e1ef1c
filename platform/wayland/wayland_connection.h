// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/wayland/wayland_globals.h"

struct wl_display;
struct wl_registry;
struct wl_interface;

namespace orvane::platform {

// How long a question to the compositor may take before the start goes on without it.
inline constexpr std::chrono::milliseconds waylandAnswerLimit{1000};

// A client connection of our own to the compositor at WAYLAND_DISPLAY, with the globals it
// offers. The socket is opened by hand rather than by wl_display_connect, which would take (and
// unset) a WAYLAND_SOCKET meant for the toolkit. Every wait is bounded: a compositor that
// accepts the connection but never answers costs at most the given limit.
class WaylandConnection {
  public:
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;
    WaylandConnection(WaylandConnection&&) = delete;
    WaylandConnection& operator=(WaylandConnection&&) = delete;
    ~WaylandConnection();

    // Connects and lists the globals, waiting at most limit.
    static std::unique_ptr<WaylandConnection> open(std::chrono::milliseconds limit);

    // How far it got, where it knocked and, once answered, the globals (kept up to date as
    // the compositor adds and removes them).
    const WaylandFinding& finding() const { return finding_; }
    const WaylandGlobals& globals() const { return finding_.globals; }
    wl_display* display() const { return display_; }
    int fd() const;

    // Binds the first global of that interface, at the version offered but at most maxVersion;
    // nothing when it is not offered.
    void* bind(const wl_interface& interface, std::uint32_t maxVersion) const;

    // Sends what is queued, waits until the compositor has answered everything sent so far (or
    // the limit passed), and runs the handlers of what arrived. False on timeout or a broken
    // connection.
    bool roundtrip(std::chrono::milliseconds limit);

    // Reads what has arrived without waiting and runs its handlers; then sends what is queued.
    // False once the connection is broken.
    bool dispatch();

    // Sends queued requests; true when all went out (else wait for the socket to be writable).
    bool flush();

    bool broken() const;

  private:
    WaylandConnection() = default;

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void globalRemove(void* data, wl_registry* registry, std::uint32_t name);

    WaylandFinding finding_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
};

// The socket a Wayland client connects to: WAYLAND_DISPLAY as an absolute path, or that name in
// XDG_RUNTIME_DIR. Nothing when WAYLAND_DISPLAY is unset or empty, or names a relative socket
// without a runtime folder.
std::optional<std::string> waylandSocketPath(const char* waylandDisplay, const char* runtimeDir);

}  // namespace orvane::platform
