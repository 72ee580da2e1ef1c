// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/x11_test_support.h"
#include "tests/shell/orvane_process.h"

// What the shell tests ask the X server about the programs' windows.
namespace orvane::testing {

// Turns X server replies into plain values that the tests can compare: frames, window lists and
// names. Windows are found by process id, then narrowed by type or name, and their place is read
// in root coordinates. The queries take one snapshot, and a window that vanishes midway gives an
// empty result; barOf alone polls, so callers wrap the others in eventually when the state may
// still change.
struct Frame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};

// Lets a failed expectation print a frame readably, such as "0,846 1440x54" for a bar along the
// bottom.
inline std::ostream& operator<<(std::ostream& out, const Frame& f) {
    return out << f.x << "," << f.y << " " << f.width << "x" << f.height;
}

// The client area of a window in root coordinates.
inline std::optional<Frame> clientFrame(const X11Probe& probe, xcb_window_t window) {
    xcb_connection_t* c = probe.connection();
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry)
        return std::nullopt;
    // Geometry gives x and y relative to the parent, which is the decoration frame once a window
    // manager has reparented the window. Translating the window's own 0,0 to the root gives its
    // true place on the screen.
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, probe.root(), 0, 0),
                                        nullptr),
        &std::free);
    if (!origin)
        return std::nullopt;
    return Frame{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

// The frame with the window manager's decorations.
inline std::optional<Frame> outerFrame(const X11Probe& probe, xcb_window_t window) {
    auto frame = clientFrame(probe, window);
    const auto extents = probe.items(window, "_NET_FRAME_EXTENTS");
    // A window without the property counts as undecorated, so its client frame is the answer.
    if (!frame || extents.size() != 4)
        return frame;
    // The extents come as left, right, top, bottom. A client at 105,120 of 480x300 with extents 5,
    // 5, 20, 5 gives 100,100 of 490x325. The casts keep the arithmetic signed, so a frame past the
    // left or top edge gets negative coordinates.
    return Frame{frame->x - static_cast<int>(extents[0]), frame->y - static_cast<int>(extents[2]),
                 frame->width + static_cast<int>(extents[0] + extents[1]),
                 frame->height + static_cast<int>(extents[2] + extents[3])};
}

inline bool contains(const std::vector<std::uint32_t>& items, std::uint32_t value) {
    return std::find(items.begin(), items.end(), value) != items.end();
}

inline bool isDock(const X11Probe& probe, xcb_window_t window) {
    return contains(probe.items(window, "_NET_WM_WINDOW_TYPE"),
                    probe.atom("_NET_WM_WINDOW_TYPE_DOCK"));
}

inline std::vector<xcb_window_t> windowsOf(const X11Probe& probe, std::int64_t pid) {
    std::vector<xcb_window_t> found;
    // The window manager lists only the windows it manages, so override-redirect ones such as tool
    // tips are absent here. Windows without _NET_WM_PID are passed over too.
    for (const auto window : probe.items(probe.root(), "_NET_CLIENT_LIST")) {
        const auto owner = probe.items(window, "_NET_WM_PID");
        if (!owner.empty() && owner[0] == pid)
            found.push_back(window);
    }
    return found;
}

// The tool tip window the process shows now, as the X server has it mapped.
inline std::optional<Frame> toolTipOf(const X11Probe& probe, std::int64_t pid) {
    xcb_connection_t* c = probe.connection();
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, probe.root()), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    // The array lies inside the reply, so tree must outlive the loop.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        const auto owner = probe.items(window, "_NET_WM_PID");
        if (owner.empty() || owner[0] != pid ||
            !contains(probe.items(window, "_NET_WM_WINDOW_TYPE"),
                      probe.atom("_NET_WM_WINDOW_TYPE_TOOLTIP")))
            continue;
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
            &std::free);
        // A hidden tool tip can remain as an unmapped window, so existing is not enough.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return clientFrame(probe, window);
    }
    return std::nullopt;
}

inline std::optional<xcb_window_t> barOf(const X11Probe& probe, const OrvaneProcess& orvane) {
    std::optional<xcb_window_t> bar;
    // The result of the wait is not needed: bar stays empty if no dock window appears in time.
    eventually([&] {
        for (const auto window : windowsOf(probe, orvane.processId())) {
            if (isDock(probe, window))
                bar = window;
        }
        return bar.has_value();
    });
    return bar;
}

inline std::string windowName(const X11Probe& probe, xcb_window_t window) {
    xcb_connection_t* c = probe.connection();
    // The length is counted in 32-bit units, so at most 1024 bytes of the name are read.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, window, probe.atom("_NET_WM_NAME"),
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr),
        &std::free);
    if (!reply)
        return {};
    // Property data has no terminating null, so the length is passed; a missing name gives an
    // empty string.
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// The whole name must match, so "Pivlo" does not find "Pivlo Reminder". Dock windows are not
// filtered out.
inline std::vector<xcb_window_t> windowsNamed(const X11Probe& probe, std::int64_t pid,
                                              const std::string& name) {
    std::vector<xcb_window_t> found;
    for (const auto window : windowsOf(probe, pid)) {
        if (windowName(probe, window) == name)
            found.push_back(window);
    }
    return found;
}

}  // namespace orvane::testing
