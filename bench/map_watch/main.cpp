// SPDX-License-Identifier: GPL-3.0-or-later
// map_watch OUT PROGRAM [ARGS...]: starts PROGRAM and writes to OUT the milliseconds from its exec
// to the first MapNotify among the root window's children, that is the first top-level window the
// server shows (under a reparenting window manager, the frame around it). The watcher selects
// SubstructureNotify on the root, waits for the server to confirm, and only then spawns, so no map
// can be missed; the clock is CLOCK_MONOTONIC read just before posix_spawnp, which returns once
// the exec has happened. It then stays PROGRAM's parent until PROGRAM exits, and exits with its
// status, so the caller measures PROGRAM's own process tree and never the watcher.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern char** environ;

namespace {

constexpr int mapTimeoutMs = 30000;

double nowMs() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_nsec) / 1e6;
}

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The class of the client inside a frame, for the log: the window itself or a descendant.
std::string windowClass(xcb_connection_t* connection, xcb_window_t window, int depth) {
    Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
        nullptr));
    if (property && xcb_get_property_value_length(property.get()) > 0) {
        const char* value = static_cast<const char*>(xcb_get_property_value(property.get()));
        std::string text(value, static_cast<size_t>(xcb_get_property_value_length(property.get())));
        for (char& c : text) {
            if (c == '\0') {
                c = ' ';
            }
        }
        return text;
    }
    if (depth == 0) {
        return {};
    }
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::string found = windowClass(connection, children[i], depth - 1);
        if (!found.empty()) {
            return found;
        }
    }
    return {};
}

// Waits for the first map on the root and writes what it saw; returns once written.
void watchFirstMap(xcb_connection_t* connection, double start, FILE* out) {
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (nowMs() - start < mapTimeoutMs) {
        xcb_generic_event_t* raw = xcb_poll_for_event(connection);
        if (raw == nullptr) {
            if (xcb_connection_has_error(connection) != 0) {
                break;
            }
            poll(&descriptor, 1, 100);
            continue;
        }
        Reply<xcb_generic_event_t> event(raw);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
            continue;
        }
        const double mapped = nowMs();
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
        std::fprintf(out, "map_ms %.3f\nwindow 0x%x\noverride_redirect %d\nclass %s\n",
                     mapped - start, map->window, map->override_redirect,
                     windowClass(connection, map->window, 3).c_str());
        std::fflush(out);
        return;
    }
    std::fprintf(out, "map_ms none\n");
    std::fflush(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_watch OUT PROGRAM [ARGS...]\n");
        return 2;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "map_watch: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    Reply<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, screens.data->root,
                                                         XCB_CW_EVENT_MASK, &mask)));
    if (error) {
        std::fprintf(stderr, "map_watch: cannot watch the root window\n");
        return 2;
    }

    pid_t child = 0;
    const double start = nowMs();
    if (posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "map_watch: cannot start %s: %s\n", argv[2], std::strerror(errno));
        return 2;
    }
    std::fprintf(out, "pid %d\n", static_cast<int>(child));
    std::fflush(out);

    watchFirstMap(connection, start, out);
    xcb_disconnect(connection);
    std::fclose(out);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}
