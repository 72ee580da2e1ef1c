// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_window_control.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <cmath>

namespace orvane::platform {

namespace {

using x11::Atom;

// Qt's device-independent pixels per X pixel are 1 / ratio.
double pixelRatio() {
    // The primary screen's ratio serves for windows on any screen. The fallback to 1 also keeps
    // frame() from dividing by zero.
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    return ratio > 0 ? ratio : 1.0;
}

// Rounds to the nearest pixel, halves away from zero: 100.5 at a ratio of 1.5 is 150.75 and
// becomes 151.
std::int32_t toPixels(double value, double ratio) {
    return static_cast<std::int32_t>(std::lround(value * ratio));
}

xcb_window_t id(WindowHandle window) {
    return static_cast<xcb_window_t>(window);
}

}  // namespace

// Sets up the cache the rest relies on: `active_` holds what is known of the active window, and X
// events clear the parts they make stale. That works only while the root's property changes are
// heard, so `rootWatched_` stays false otherwise; then activeWindow() starts afresh at each call,
// isActive() is false, other reads go straight to the server and changes() gives nothing.
X11WindowControl::X11WindowControl() {
    if (!x11_.usable())
        return;
    if (!x11_.watchRootProperties())
        return;
    rootWatched_ = true;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// The filter goes first so that no event reaches an object being taken down. The flush sends the
// mask changes that unwatch() left in xcb's buffer.
X11WindowControl::~X11WindowControl() {
    if (auto* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    unwatch();
    if (x11_.usable())
        xcb_flush(x11_.get());
}

// Clears just the cached facts an event puts in doubt and counts the change; the next reader
// fetches them again. It sends no questions of its own and returns false throughout, so Qt and
// other filters still get the event.
bool X11WindowControl::nativeEventFilter(const QByteArray& eventType, void* message,
                                         qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t" || !active_.window)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const xcb_window_t client = active_.client.window;
    // The top bit marks events sent by another client rather than the server; without masking it,
    // those would match no case.
    switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            const xcb_atom_t atom = change->atom;
            if (change->window == x11_.root()) {
                if (atom == x11_.atom(Atom::netActiveWindow)) {
                    // Has to come before the reset, since it takes the windows and masks to
                    // restore from `active_`.
                    unwatch();
                    active_ = {};
                    ++changes_;
                }
            } else if (change->window == client) {
                // Each property clears the fact that was derived from it: the owner key, the
                // window kind, the states or the frame rectangle. Other properties leave the
                // switch without counting as a change.
                if (atom == x11_.atom(Atom::netWmPid) || atom == XCB_ATOM_WM_CLIENT_MACHINE)
                    active_.owner.reset();
                else if (atom == x11_.atom(Atom::netWmWindowType) ||
                         atom == XCB_ATOM_WM_TRANSIENT_FOR)
                    active_.kind.reset();
                else if (atom == x11_.atom(Atom::netWmState))
                    active_.states.reset();
                else if (atom == x11_.atom(Atom::netFrameExtents))
                    active_.frameRect.reset();
                else
                    break;
                ++changes_;
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            // Moving a decorated window usually moves its frame while the client stays put inside
            // it, so both are heard. The frame entry is empty when the client sits directly on the
            // root.
            if (change->window == client || (active_.frame.window != XCB_WINDOW_NONE &&
                                             change->window == active_.frame.window)) {
                active_.frameRect.reset();
                ++changes_;
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            // A new frame: listen to it instead of the old one.
            const auto* change = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (change->window == client) {
                // The window is still the active one, so its handle outlives the reset. With
                // `watched` false again, the next activeWindow() call walks up to the new frame.
                const auto window = active_.window;
                unwatch();
                active_ = {};
                active_.window = window;
                ++changes_;
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (gone->window == client || gone->window == active_.frame.window) {
                // Nothing left to stop listening to; the window manager names the next one.
                active_ = {};
                ++changes_;
            }
            break;
        }
        default:
            break;
    }
    return false;
}

// Finds the window's frame and selects the events that keep `active_` up to date. On failure it
// returns before selecting anything, so the next activeWindow() call can try again from the start.
bool X11WindowControl::watch(xcb_window_t window) {
    xcb_connection_t* c = x11_.get();
    // The root's child that holds the window is the frame the window manager moves.
    xcb_window_t frame = window;
    // For a client C inside R inside F, with F a child of the root, `frame` goes from C to R to F
    // and stops. Each step costs a round trip, and the bound of 8 keeps a deep tree from holding
    // up the caller.
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree = x11_.await<xcb_query_tree_reply_t>(xcb_query_tree(c, frame));
        if (!tree)
            return false;
        if (tree->parent == x11_.root() || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    // Both questions go out before either answer is awaited, so they share one round trip and one
    // deadline.
    const auto clientCookie = xcb_get_window_attributes(c, window);
    const auto frameCookie = xcb_get_window_attributes(c, frame);
    const auto by = x11::Connection::deadline();
    const auto clientAttributes = x11_.await<xcb_get_window_attributes_reply_t>(clientCookie, by);
    const auto frameAttributes = x11_.await<xcb_get_window_attributes_reply_t>(frameCookie, by);
    if (!clientAttributes || !frameAttributes)
        return false;
    // A connection has one event mask per window, and setting it replaces the whole. So the bits
    // already selected are kept and the new ones recorded apart: with property changes selected
    // before and property plus structure wanted, `added` is structure alone, and that is what
    // unwatch() may take back.
    const auto select = [&](Watch& watch, xcb_window_t id, std::uint32_t before,
                            std::uint32_t wanted) {
        watch = {id, before, wanted & ~before};
        if (watch.added != 0) {
            const std::uint32_t mask = before | wanted;
            xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
        }
    };
    select(active_.client, window, clientAttributes->your_event_mask,
           XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    if (frame != window)
        select(active_.frame, frame, frameAttributes->your_event_mask,
               XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    active_.watched = true;
    return true;
}

// Takes back the event bits watch() added and leaves those that were there before. It can be
// called with nothing watched: empty entries are skipped.
void X11WindowControl::unwatch() {
    const auto restore = [&](Watch& watch, std::uint32_t removed) {
        if (x11_.usable() && watch.window != XCB_WINDOW_NONE && removed != 0) {
            const std::uint32_t mask = (watch.before | watch.added) & ~removed;
            // The window may be gone already; that error is nobody's concern.
            xcb_discard_reply(x11_.get(), xcb_change_window_attributes_checked(
                                              x11_.get(), watch.window, XCB_CW_EVENT_MASK, &mask)
                                              .sequence);
        }
        watch = {};
    };
    // Property changes stay selected on the window: the running-application list listens to
    // them too, on the same connection.
    restore(active_.client, active_.client.added & ~XCB_EVENT_MASK_PROPERTY_CHANGE);
    restore(active_.frame, active_.frame.added);
    active_.watched = false;
}

// Returns the active window, from the cache while events keep it current, and makes sure it is
// being watched before anyone stores facts about it. In that order a change after a read still
// arrives as an event and clears the stored value.
std::optional<xcb_window_t> X11WindowControl::activeWindow() {
    if (!x11_.usable())
        return std::nullopt;
    // No event would announce another active window, so nothing from the last call can be kept.
    if (!rootWatched_) {
        unwatch();
        active_ = {};
    }
    if (!active_.window) {
        const auto active = x11::items(property(x11_.root(), Atom::netActiveWindow).get());
        if (active.empty()) {
            // A failed read is not cached and may succeed next time. Moving the counter tells
            // whoever compares changes() not to treat this outcome as settled; the other failed
            // reads of the active window do the same.
            ++changes_;
            return std::nullopt;
        }
        active_.window = active[0];
    }
    // "No active window" is an answer too. It stays cached until the root's property changes, and
    // there is nothing to watch meanwhile.
    if (*active_.window == XCB_WINDOW_NONE)
        return std::nullopt;
    if (!active_.watched && !watch(*active_.window)) {
        ++changes_;
        return std::nullopt;
    }
    return active_.window;
}

// Decides whether the cached facts may be used for `window`. The call also refreshes `active_`, so
// callers can read its fields right after a true result. An unanswered activeWindow() equals no
// window.
bool X11WindowControl::isActive(WindowHandle window) {
    return rootWatched_ && activeWindow() == id(window);
}

x11::Reply<xcb_get_property_reply_t> X11WindowControl::property(WindowHandle window,
                                                                Atom atom) const {
    if (!x11_.usable())
        return nullptr;
    return x11_.await<xcb_get_property_reply_t>(x11_.requestProperty(id(window), atom, 64));
}

// `processId` is a key as applicationOf() makes it, so it can also be the negative number that
// stands for an X client. The owner is asked for once per active window and kept until an event
// clears it.
std::optional<WindowHandle> X11WindowControl::focusedWindow(std::int64_t processId) {
    const auto active = activeWindow();
    if (!active)
        return std::nullopt;
    // Keyed as the running list keys applications, so windows without _NET_WM_PID match too.
    if (!active_.owner) {
        active_.owner = owners_.answer(owners_.ask(*active), x11::Connection::deadline());
        if (!active_.owner)
            ++changes_;
    }
    // An owner that is still unknown equals no key, so an unanswered question ends here as "not
    // this application".
    if (active_.owner != processId)
        return std::nullopt;
    return *active;
}

// Equal numbers from two calls mean no event or failed read has touched the active window's facts
// in between. Nothing is returned when such events cannot be heard.
std::optional<std::uint64_t> X11WindowControl::changes() const {
    if (!rootWatched_)
        return std::nullopt;
    return changes_;
}

// Cached for the active window alone; any other window is not watched, so its kind is read from
// the server each time.
std::optional<WindowKind> X11WindowControl::kind(WindowHandle window) {
    if (!isActive(window))
        return readKind(window);
    if (!active_.kind) {
        active_.kind = readKind(window);
        if (!active_.kind)
            ++changes_;
    }
    return active_.kind;
}

std::optional<WindowKind> X11WindowControl::readKind(WindowHandle window) const {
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

std::optional<std::vector<std::uint32_t>> X11WindowControl::readStates(WindowHandle window) const {
    const auto states = property(window, Atom::netWmState);
    if (!states)
        return std::nullopt;
    return x11::items(states.get());
}

std::optional<bool> X11WindowControl::hasState(WindowHandle window, Atom state) {
    std::optional<std::vector<std::uint32_t>> read;
    // Points at whichever list applies, so that the cached one need not be copied for each
    // question.
    const std::optional<std::vector<std::uint32_t>>* states = &read;
    if (isActive(window)) {
        if (!active_.states) {
            active_.states = readStates(window);
            if (!active_.states)
                ++changes_;
        }
        states = &active_.states;
    } else {
        read = readStates(window);
    }
    // No reply is kept apart from a reply without states: the first gives nothing, the second an
    // empty list and so false.
    if (!*states)
        return std::nullopt;
    return x11::contains(**states, x11_.atom(state));
}

std::optional<bool> X11WindowControl::minimised(WindowHandle window) {
    return hasState(window, Atom::netWmStateHidden);
}

std::optional<bool> X11WindowControl::fullScreen(WindowHandle window) {
    return hasState(window, Atom::netWmStateFullscreen);
}

// The cache holds X pixels and the conversion happens at each call, so a changed pixel ratio takes
// effect without clearing anything.
std::optional<Rect> X11WindowControl::frame(WindowHandle window) {
    std::optional<Rect> pixels;
    if (isActive(window)) {
        if (!active_.frameRect) {
            active_.frameRect = readFrame(window);
            if (!active_.frameRect)
                ++changes_;
        }
        pixels = active_.frameRect;
    } else {
        pixels = readFrame(window);
    }
    if (!pixels)
        return std::nullopt;
    const double ratio = pixelRatio();
    return Rect{pixels->x / ratio, pixels->y / ratio, pixels->width / ratio,
                pixels->height / ratio};
}

// Builds the outer rectangle from the client's size, its origin on the root and the decoration
// widths. With the origin at 105, 130, a size of 800 by 600, no border and extents 5, 5, 30, 5,
// the result is 100, 100, 810 by 635.
std::optional<Rect> X11WindowControl::readFrame(WindowHandle window) const {
    if (!x11_.usable())
        return std::nullopt;
    xcb_connection_t* c = x11_.get();
    const auto geometryCookie = xcb_get_geometry(c, id(window));
    // Asks for the root position of the client's inner corner. That point lies inside the border,
    // which is why the border comes off along with the extents.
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
    // As a double it also turns the sums below into floating point. In integers, an unsigned
    // extent taken from a smaller origin would wrap to a huge number.
    const double border = geometry->border_width;
    return Rect{
        origin->dst_x - border - extents[0],
        origin->dst_y - border - extents[2],
        geometry->width + 2 * border + extents[0] + extents[1],
        geometry->height + 2 * border + extents[2] + extents[3],
    };
}

std::optional<bool> X11WindowControl::allows(WindowHandle window, Atom action) const {
    const auto actions = property(window, Atom::netWmAllowedActions);
    if (!actions)
        return std::nullopt;
    // A window manager that publishes no allowed actions allows everything.
    if (actions->type == XCB_ATOM_NONE)
        return true;
    // A list that is published but lacks the action means no.
    return x11::contains(x11::items(actions.get()), x11_.atom(action));
}

std::optional<bool> X11WindowControl::canMove(WindowHandle window) {
    return allows(window, Atom::netWmActionMove);
}

std::optional<bool> X11WindowControl::canResize(WindowHandle window) {
    return allows(window, Atom::netWmActionResize);
}

// Packs the request into five words: gravity in the low bits, then from bit 8 the flags for which
// of x, y, width and height count, then the source from bit 12. Setting a size gives 0x2C01 as the
// first word, setting a position 0x2301. Negative coordinates travel as their two's complement
// bits.
void X11WindowControl::moveResize(WindowHandle window, std::uint32_t flags,
                                  const std::array<std::int32_t, 4>& geometry) const {
    constexpr std::uint32_t northWest = 1;
    constexpr std::uint32_t sourcePager = 2u << 12;
    std::array<std::uint32_t, 5> data{northWest | flags | sourcePager};
    for (std::size_t i = 0; i < geometry.size(); ++i)
        data[i + 1] = static_cast<std::uint32_t>(geometry[i]);
    x11_.sendToRoot(id(window), Atom::netMoveresizeWindow, data);
}

// Takes the size of the whole frame, as frame() reports it. True means the request was sent; the
// window manager may still choose another size.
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
    // Undoes the sum in readFrame(): a frame of 810 by 635 with extents 5, 5, 30, 5 and no border
    // asks for a client of 800 by 600.
    const std::int32_t clientWidth =
        toPixels(width, ratio) - border - static_cast<std::int32_t>(extents[0] + extents[1]);
    const std::int32_t clientHeight =
        toPixels(height, ratio) - border - static_cast<std::int32_t>(extents[2] + extents[3]);
    // The decorations alone can use up a small frame size, and X windows cannot be less than one
    // pixel wide or high.
    if (clientWidth < 1 || clientHeight < 1)
        return false;
    constexpr std::uint32_t widthAndHeight = (1u << 10) | (1u << 11);
    // The two zeros stand for x and y, whose flags are not set, so the position is left alone.
    moveResize(window, widthAndHeight, {0, 0, clientWidth, clientHeight});
    return true;
}

// Needs no question to the server, unlike setSize(), because the position given is already the
// frame's. True again means sent, not carried out.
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
