// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/session_bus_probe.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/unix_socket.h"

namespace orvane::platform {

namespace {

struct SocketAddress {
    std::string name;
    bool abstract = false;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// D-Bus address values escape bytes as %XX.
std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '%' && at + 2 < value.size() && hexValue(value[at + 1]) >= 0 &&
            hexValue(value[at + 2]) >= 0) {
            out.push_back(
                static_cast<char>(hexValue(value[at + 1]) * 16 + hexValue(value[at + 2])));
            at += 2;
        } else {
            out.push_back(value[at]);
        }
    }
    return out;
}

// The Unix sockets among the address's entries ("unix:path=...,guid=...;tcp:...").
std::vector<SocketAddress> unixSockets(std::string_view address) {
    std::vector<SocketAddress> found;
    while (!address.empty()) {
        const auto end = address.find(';');
        std::string_view entry = address.substr(0, end);
        address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
        if (!entry.starts_with("unix:"))
            continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const auto comma = entry.find(',');
            const std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
            if (pair.starts_with("path="))
                found.push_back({unescaped(pair.substr(5)), false});
            else if (pair.starts_with("abstract="))
                found.push_back({unescaped(pair.substr(9)), true});
        }
    }
    return found;
}

enum class Heard { nobody, silent, answers };

// Nothing when nobody listens there; else whether the listener answered in time.
std::optional<bool> knock(const SocketAddress& address, std::int64_t deadline) {
    // A Unix socket connects at once, or refuses with EAGAIN when its backlog is full.
    const int fd = connectUnixSocket(address.name, address.abstract);
    Heard heard = Heard::nobody;
    if (fd >= 0) {
        // The handshake opens with one nul byte and an AUTH line; a daemon at work answers it
        // with the mechanisms it offers, or hangs up.
        static constexpr char hello[] = "\0AUTH\r\n";
        if (::send(fd, hello, sizeof hello - 1, MSG_NOSIGNAL) == sizeof hello - 1)
            heard = awaitEvents(fd, POLLIN, deadline) ? Heard::answers : Heard::silent;
        else if (errno == EAGAIN)
            heard = Heard::silent;
        ::close(fd);
    } else if (errno == EAGAIN) {
        heard = Heard::silent;  // nobody takes the calls queued before
    }
    if (heard == Heard::nobody)
        return std::nullopt;
    return heard == Heard::answers;
}

}  // namespace

bool sessionBusAnswers(std::chrono::milliseconds limit) {
    std::vector<SocketAddress> sockets;
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr) {
        sockets = unixSockets(address);
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
               runtime != nullptr && *runtime == '/') {
        sockets.push_back({std::string(runtime) + "/bus", false});
    }
    const std::int64_t deadline = monotonicMilliseconds() + limit.count();
    // The library takes the first entry it can connect to; so does this.
    for (const auto& socket : sockets) {
        if (const auto answered = knock(socket, deadline))
            return *answered;
    }
    return true;
}

void forgetSessionBus() {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvane-silent-bus", 1);
}

}  // namespace orvane::platform
