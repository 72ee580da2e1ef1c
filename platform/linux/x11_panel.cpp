#include "platform/linux/x11_panel.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <cstdint>
#include <memory>

namespace orvane::platform {

namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <std::size_t n>
std::array<xcb_atom_t, n> intern(xcb_connection_t* c, const std::array<const char*, n>& names) {
    std::array<xcb_intern_atom_cookie_t, n> cookies{};
    for (std::size_t i = 0; i < n; ++i) {
        cookies[i] = xcb_intern_atom(
            c, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(names[i])), names[i]);
    }
    std::array<xcb_atom_t, n> atoms{};
    for (std::size_t i = 0; i < n; ++i) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

}  // namespace

void makeDockWindow(QWindow& window) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());

    enum { windowType, dock, state, above, sticky, skipTaskbar, skipPager, desktop, count };
    const auto atoms = intern<count>(
        c, {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_STATE",
            "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_DESKTOP"});
    for (const auto atom : atoms) {
        if (atom == XCB_ATOM_NONE)
            return;
    }

    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms[windowType], XCB_ATOM_ATOM, 32, 1,
                        &atoms[dock]);
    // Qt keeps state atoms it does not manage itself when it maps the window, so these survive.
    const std::array<xcb_atom_t, 4> states{atoms[above], atoms[sticky], atoms[skipTaskbar],
                                           atoms[skipPager]};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms[state], XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms[desktop], XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(c);
}

}  // namespace orvane::platform
