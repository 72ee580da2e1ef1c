// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_window_control.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <cmath>

namespace orvane::platform {

namespace {

using x11::Atom;

// Qt's device-independent pixels per X pixel are 1 / ratio.
double pixelRatio() {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    return ratio > 0 ? ratio : 1.0;
}

std::int32_t toPixels(double value, double ratio) {
    return static_cast<std::int32_t>(std::lround(value * ratio));
}

xcb_window_t id(WindowHandle window) {
    return static_cast<xcb_window_t>(window);
}

}  // namespace

x11::Reply<xcb_get_property_reply_t> X11WindowControl::property(WindowHandle window,
                                                                Atom atom) const {
    if (!x11_.usable())
        return nullptr;
    return x11_.await<xcb_get_property_reply_t>(x11_.requestProperty(id(window), atom, 64));
}

std::optional<WindowHandle> X11WindowControl::focusedWindow(std::int64_t processId) {
    if (!x11_.usable())
        return std::nullopt;
    const auto active = x11::items(property(x11_.root(), Atom::netActiveWindow).get());
    if (active.empty() || active[0] == XCB_WINDOW_NONE)
        return std::nullopt;
    // Keyed as the running list keys applications, so windows without _NET_WM_PID match too.
    if (owners_.answer(owners_.ask(active[0]), x11::Connection::deadline()) != processId)
        return std::nullopt;
    return active[0];
}

std::optional<WindowKind> X11WindowControl::kind(WindowHandle window) {
    if (!x11_.usable())
        return std::nullopt;
    const auto typeCookie = x11_.requestProperty(id(window), Atom::netWmWindowType, 32);
    const auto transientCookie = x11_.requestProperty(id(window), XCB_ATOM_WM_TRANSIENT_FOR, 1);
    const auto by = x11::Connection::deadline();
    const auto types = x11_.await<xcb_get_property_reply_t>(typeCookie, by);
    const auto transient = x11_.await<xcb_get_property_reply_t>(transientCookie, by);
    if (!types || !transient)
        return std::nullopt;
    const bool standard =
        x11::normalWindow(x11_, x11::items(types.get()), !x11::items(transient.get()).empty());
    return standard ? WindowKind::standard : WindowKind::other;
}

std::optional<bool> X11WindowControl::hasState(WindowHandle window, Atom state) const {
    const auto states = property(window, Atom::netWmState);
    if (!states)
        return std::nullopt;
    return x11::contains(x11::items(states.get()), x11_.atom(state));
}

std::optional<bool> X11WindowControl::minimised(WindowHandle window) {
    return hasState(window, Atom::netWmStateHidden);
}

std::optional<bool> X11WindowControl::fullScreen(WindowHandle window) {
    return hasState(window, Atom::netWmStateFullscreen);
}

std::optional<Rect> X11WindowControl::frame(WindowHandle window) {
    if (!x11_.usable())
        return std::nullopt;
    xcb_connection_t* c = x11_.get();
    const auto geometryCookie = xcb_get_geometry(c, id(window));
    const auto originCookie = xcb_translate_coordinates(c, id(window), x11_.root(), 0, 0);
    const auto extentsCookie = x11_.requestProperty(id(window), Atom::netFrameExtents, 4);
    const auto by = x11::Connection::deadline();
    const auto geometry = x11_.await<xcb_get_geometry_reply_t>(geometryCookie, by);
    const auto origin = x11_.await<xcb_translate_coordinates_reply_t>(originCookie, by);
    const auto extentsReply = x11_.await<xcb_get_property_reply_t>(extentsCookie, by);
    if (!geometry || !origin || !extentsReply)
        return std::nullopt;
    auto extents = x11::items(extentsReply.get());
    extents.resize(4, 0);  // left, right, top, bottom; none without decorations
    const double border = geometry->border_width;
    const double ratio = pixelRatio();
    return Rect{
        (origin->dst_x - border - extents[0]) / ratio,
        (origin->dst_y - border - extents[2]) / ratio,
        (geometry->width + 2 * border + extents[0] + extents[1]) / ratio,
        (geometry->height + 2 * border + extents[2] + extents[3]) / ratio,
    };
}

std::optional<bool> X11WindowControl::allows(WindowHandle window, Atom action) const {
    const auto actions = property(window, Atom::netWmAllowedActions);
    if (!actions)
        return std::nullopt;
    // A window manager that publishes no allowed actions allows everything.
    if (actions->type == XCB_ATOM_NONE)
        return true;
    return x11::contains(x11::items(actions.get()), x11_.atom(action));
}

std::optional<bool> X11WindowControl::canMove(WindowHandle window) {
    return allows(window, Atom::netWmActionMove);
}

std::optional<bool> X11WindowControl::canResize(WindowHandle window) {
    return allows(window, Atom::netWmActionResize);
}

void X11WindowControl::moveResize(WindowHandle window, std::uint32_t flags,
                                  const std::array<std::int32_t, 4>& geometry) const {
    constexpr std::uint32_t northWest = 1;
    constexpr std::uint32_t sourcePager = 2u << 12;
    std::array<std::uint32_t, 5> data{northWest | flags | sourcePager};
    for (std::size_t i = 0; i < geometry.size(); ++i)
        data[i + 1] = static_cast<std::uint32_t>(geometry[i]);
    x11_.sendToRoot(id(window), Atom::netMoveresizeWindow, data);
}

bool X11WindowControl::setSize(WindowHandle window, double width, double height) {
    if (!x11_.usable())
        return false;
    // The request sizes the client, so take the decorations off the frame size.
    const auto geometryCookie = xcb_get_geometry(x11_.get(), id(window));
    const auto extentsCookie = x11_.requestProperty(id(window), Atom::netFrameExtents, 4);
    const auto by = x11::Connection::deadline();
    const auto geometry = x11_.await<xcb_get_geometry_reply_t>(geometryCookie, by);
    const auto extentsReply = x11_.await<xcb_get_property_reply_t>(extentsCookie, by);
    if (!geometry || !extentsReply)
        return false;
    auto extents = x11::items(extentsReply.get());
    extents.resize(4, 0);
    const double ratio = pixelRatio();
    const std::int32_t border = 2 * geometry->border_width;
    const std::int32_t clientWidth =
        toPixels(width, ratio) - border - static_cast<std::int32_t>(extents[0] + extents[1]);
    const std::int32_t clientHeight =
        toPixels(height, ratio) - border - static_cast<std::int32_t>(extents[2] + extents[3]);
    if (clientWidth < 1 || clientHeight < 1)
        return false;
    constexpr std::uint32_t widthAndHeight = (1u << 10) | (1u << 11);
    moveResize(window, widthAndHeight, {0, 0, clientWidth, clientHeight});
    return true;
}

bool X11WindowControl::setPosition(WindowHandle window, double x, double y) {
    if (!x11_.usable())
        return false;
    const double ratio = pixelRatio();
    constexpr std::uint32_t xAndY = (1u << 8) | (1u << 9);
    // With north-west gravity the window manager puts the frame's corner at x, y.
    moveResize(window, xAndY, {toPixels(x, ratio), toPixels(y, ratio), 0, 0});
    return true;
}

}  // namespace orvane::platform
