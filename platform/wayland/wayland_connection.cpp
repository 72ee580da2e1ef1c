// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/wayland_connection.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/posix/unix_socket.h"

namespace orvane::platform {

namespace {

using Outcome = WaylandFinding::Outcome;

}  // namespace

// Opens a client socket to the compositor, collects the registry globals it announces and pumps
// its events without an unbounded wait. open() works out the path, connects, adds the registry
// listener and makes one roundtrip, during which global() fills finding_. Later bind() picks from
// that list, while dispatch() and roundtrip() run handlers that keep it current. bind(), flush(),
// dispatch() and roundtrip() check broken() first, so on an absent or failed display they return
// null or false.
std::optional<std::string> waylandSocketPath(const char* waylandDisplay, const char* runtimeDir) {
    if (waylandDisplay == nullptr || *waylandDisplay == '\0')
        return std::nullopt;
    if (*waylandDisplay == '/')
        return std::string(waylandDisplay);
    if (runtimeDir == nullptr || *runtimeDir != '/')
        return std::nullopt;
    // With "wayland-0" and "/run/user/1000" this gives "/run/user/1000/wayland-0".
    return std::string(runtimeDir) + "/" + waylandDisplay;
}

std::unique_ptr<WaylandConnection> WaylandConnection::open(std::chrono::milliseconds limit) {
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection);
    WaylandFinding& finding = connection->finding_;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // The outcome is still unset here, which chooseSession() turns into X11 without a reason.
    if (name == nullptr || *name == '\0')
        return connection;
    const auto path = waylandSocketPath(name, std::getenv("XDG_RUNTIME_DIR"));
    // Without a usable path the bare name is kept, so the reason shown to the user still says what
    // was tried.
    finding.socket = path.value_or(name);
    // Holds for the early returns below, unless a full backlog or the roundtrip replaces it.
    finding.outcome = Outcome::unreachable;
    if (!path)
        return connection;
    const int fd = connectUnixSocket(*path);
    if (fd < 0) {
        // A full backlog: a compositor that stopped taking calls.
        if (errno == EAGAIN)
            finding.outcome = Outcome::silent;
        return connection;
    }
    // The display owns the socket from here on, also when it fails.
    connection->display_ = wl_display_connect_to_fd(fd);
    if (connection->display_ == nullptr)
        return connection;

    static const wl_registry_listener listener{
        .global = &WaylandConnection::global,
        .global_remove = &WaylandConnection::globalRemove,
    };
    connection->registry_ = wl_display_get_registry(connection->display_);
    // The raw pointer stays good after the return: the object lives on the heap and cannot be
    // moved.
    wl_registry_add_listener(connection->registry_, &listener, connection.get());
    finding.outcome = connection->roundtrip(limit) ? Outcome::answered : Outcome::silent;
    // A roundtrip that timed out may have listed some globals already; a partial list must not
    // pass for an answer.
    if (finding.outcome != Outcome::answered)
        finding.globals = {};
    return connection;
}

// Proxies go before the display they belong to. Whatever came from bind() must be destroyed
// earlier still.
WaylandConnection::~WaylandConnection() {
    if (registry_ != nullptr)
        wl_registry_destroy(registry_);
    if (display_ != nullptr)
        wl_display_disconnect(display_);
}

void WaylandConnection::global(void* data, wl_registry* /*registry*/, std::uint32_t name,
                               const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    self->finding_.globals.offered.push_back({name, interface, version});
}

void WaylandConnection::globalRemove(void* data, wl_registry* /*registry*/, std::uint32_t name) {
    static_cast<WaylandConnection*>(data)->finding_.globals.remove(name);
}

int WaylandConnection::fd() const {
    return display_ != nullptr ? wl_display_get_fd(display_) : -1;
}

bool WaylandConnection::broken() const {
    return display_ == nullptr || wl_display_get_error(display_) != 0;
}

void* WaylandConnection::bind(const wl_interface& interface, std::uint32_t maxVersion) const {
    if (broken())
        return nullptr;
    const WaylandGlobal* global = globals().first(interface.name);
    if (global == nullptr)
        return nullptr;
    // The lowest of three limits: offered 4, maxVersion 1 and compiled-in 2 bind version 1. Asking
    // for more than was offered is a protocol error.
    const std::uint32_t version =
        std::min({global->version, maxVersion, static_cast<std::uint32_t>(interface.version)});
    return wl_registry_bind(registry_, global->name, &interface, version);
}

bool WaylandConnection::flush() {
    if (broken())
        return false;
    return wl_display_flush(display_) >= 0;
}

bool WaylandConnection::dispatch() {
    if (broken())
        return false;
    // Non-zero means events are already queued, so reading is skipped and they are dispatched
    // below. After a zero, the read must be either carried out or cancelled.
    if (wl_display_prepare_read(display_) == 0) {
        pollfd ready{wl_display_get_fd(display_), POLLIN, 0};
        if (::poll(&ready, 1, 0) > 0)
            wl_display_read_events(display_);
        else
            wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
    // Comes after the handlers so that requests they queued go out too.
    wl_display_flush(display_);
    return !broken();
}

bool WaylandConnection::roundtrip(std::chrono::milliseconds limit) {
    if (broken())
        return false;
    bool done = false;
    static const wl_callback_listener syncListener{
        .done =
            [](void* data, wl_callback* callback, std::uint32_t /*serial*/) {
                *static_cast<bool*>(data) = true;
                wl_callback_destroy(callback);
            },
    };
    wl_callback* sync = wl_display_sync(display_);
    wl_callback_add_listener(sync, &syncListener, &done);
    // One fixed deadline for the whole loop, so a trickle of unrelated events cannot stretch the
    // wait.
    const std::int64_t deadline = monotonicMilliseconds() + limit.count();
    const int fd = wl_display_get_fd(display_);
    while (!done) {
        // Preparing fails while events are queued. Dispatching them may deliver the answer, and
        // then no read is pending that needs cancelling.
        while (wl_display_prepare_read(display_) != 0) {
            if (wl_display_dispatch_pending(display_) < 0)
                return false;
            if (done)
                return true;
        }
        short wanted = POLLIN;
        if (wl_display_flush(display_) < 0) {
            if (errno != EAGAIN) {
                wl_display_cancel_read(display_);
                return false;
            }
            // The socket buffer is full: wait for room as well, and the next pass flushes the
            // rest.
            wanted |= POLLOUT;
        }
        if (!awaitEvents(fd, wanted, deadline)) {
            wl_display_cancel_read(display_);
            // A late answer then finds no listener pointing into this frame.
            wl_callback_destroy(sync);
            return false;
        }
        if (wl_display_read_events(display_) < 0)
            return false;
        // Reading only queues the events; the sync handler that sets done runs here.
        if (wl_display_dispatch_pending(display_) < 0)
            return false;
    }
    return true;
}

}  // namespace orvane::platform
