// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_applications.h"

#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

namespace orvane::platform {

namespace {

using x11::Atom;

// Turns the window properties of an X11 session into a list of applications, one per process, and
// answers from that cache. The event filter marks changed data stale and counts the changes;
// update() later reads the stale client list and windows, and rebuild() derives the list from
// them. The public questions call update() first, frontmost() without refreshing the entries. The
// active window and the stacking order are read by the methods that need them. A read that goes
// unanswered leaves its data stale, so a later call tries again.
std::string lower(std::string text) {
    // Plain ASCII arithmetic: the locale has no say, and the bytes of UTF-8 characters pass
    // unchanged.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// The image of _NET_WM_ICON (width, height, then the pixels, repeated) closest to edge: the
// smallest not below it, else the largest.
std::optional<IconPixels> pickIcon(const std::vector<std::uint32_t>& data, int edge) {
    std::optional<std::pair<std::size_t, std::uint32_t>> best;  // offset, longer side
    for (std::size_t at = 0; at + 2 <= data.size();) {
        const std::uint64_t width = data[at];
        const std::uint64_t height = data[at + 1];
        // In 64 bits the product of two 32-bit sizes cannot wrap and slip past the check below.
        const std::uint64_t pixels = width * height;
        // A bad size ends the scan, because the next image's offset depends on it; images found
        // before still count. The loop condition keeps the subtraction from going below zero.
        if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
            pixels > data.size() - at - 2)
            break;
        const auto side = static_cast<std::uint32_t>(std::max(width, height));
        const auto wanted = static_cast<std::uint32_t>(std::max(edge, 1));
        // With edge 48 and sides 16, 32, 128, 64, best goes to 16, to 32 (larger, both too small),
        // to 128 (first to reach 48), then to 64 (smaller, still enough). An edge of 0 counts as 1
        // and so picks the smallest image.
        const bool better = !best ||
                            (side >= wanted && (best->second < wanted || side < best->second)) ||
                            (side < wanted && best->second < wanted && side > best->second);
        if (better)
            best = {at, side};
        at += 2 + pixels;
    }
    if (!best)
        return std::nullopt;
    IconPixels icon;
    icon.width = static_cast<int>(data[best->first]);
    icon.height = static_cast<int>(data[best->first + 1]);
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(best->first + 2);
    icon.argb.assign(first, first + static_cast<std::ptrdiff_t>(icon.width) * icon.height);
    return icon;
}

}  // namespace

X11Applications::X11Applications(DesktopEntries& entries)
    : entries_(entries), ownProcess_(getpid()) {
    if (!x11_.usable())
        return;
    watching_ = x11_.watchRootProperties();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Applications::~X11Applications() {
    // The application object may be gone before this one.
    if (auto* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

// Sends no request, so a burst of reports costs one read at the next update. It returns false
// throughout, so Qt still handles the event itself.
bool X11Applications::nativeEventFilter(const QByteArray& eventType, void* message,
                                        qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events another client sent with SendEvent; masked off, both kinds are
    // treated alike.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    const xcb_atom_t atom = change->atom;
    if (change->window == x11_.root()) {
        if (atom == x11_.atom(Atom::netClientList))
            clientListStale_ = true;
        else if (atom == x11_.atom(Atom::netClientListStacking))
            stackingStale_ = true;
        else if (atom == x11_.atom(Atom::netActiveWindow))
            activeStale_ = true;
        else
            return false;
        ++changes_;
        return false;
    }
    // A lookup with [] would create an entry for each foreign window Qt hears about.
    const auto found = windows_.find(change->window);
    if (found == windows_.end())
        return false;
    Window& window = found->second;
    if (atom == x11_.atom(Atom::netWmIcon)) {
        // The next windowIcon() reads the icon again. The list does not depend on it, so neither
        // the window's freshness nor the count changes.
        window.icon.reset();
        window.iconEdge = 0;
    } else if (atom == XCB_ATOM_WM_CLASS || atom == XCB_ATOM_WM_CLIENT_MACHINE ||
               atom == XCB_ATOM_WM_TRANSIENT_FOR || atom == x11_.atom(Atom::netWmPid) ||
               atom == x11_.atom(Atom::netWmState) || atom == x11_.atom(Atom::netWmWindowType) ||
               atom == x11_.atom(Atom::gtkApplicationId)) {
        window.fresh = false;
        ++changes_;
    }
    return false;
}

std::optional<std::uint64_t> X11Applications::changes() const {
    // Without reports from the root window the count would miss changes, so none is offered.
    if (!watching_)
        return std::nullopt;
    return changes_;
}

// The order matters: the catalogue must be current before windows are matched, and the client list
// before its windows are read, since rebuild() uses both.
void X11Applications::update(bool refreshEntries) {
    if (!x11_.usable())
        return;
    if (refreshEntries)
        entries_.refresh();
    if (generation_ != entries_.generation()) {
        matcher_.index(entries_);
        generation_ = entries_.generation();
        // Matches came from the old catalogue; the window properties remain valid and are not read
        // again.
        for (auto& [id, window] : windows_)
            window.match.reset();
        appsStale_ = true;
    }
    // With no change reports nothing cached can be relied on, so each update reads it all again.
    if (!watching_) {
        clientListStale_ = stackingStale_ = activeStale_ = true;
        for (auto& [id, window] : windows_)
            window.fresh = false;
    }
    // Unanswered, the flag stays set and the previous list remains in use.
    if (clientListStale_ && readClientList()) {
        clientListStale_ = false;
        appsStale_ = true;
    }
    std::vector<std::uint32_t> stale;
    for (const auto id : clientList_) {
        // The [] creates the entry of a newly listed window, which starts out not fresh and is
        // therefore read here.
        if (!windows_[id].fresh)
            stale.push_back(id);
    }
    if (!stale.empty()) {
        readWindows(stale);
        appsStale_ = true;
    }
    if (appsStale_) {
        rebuild();
        appsStale_ = false;
        // A window that cannot be read is stale at each update, so the count keeps moving until it
        // answers or leaves the list.
        ++changes_;
    }
}

bool X11Applications::readClientList() {
    const auto reply = x11_.await<xcb_get_property_reply_t>(
        x11_.requestProperty(x11_.root(), Atom::netClientList, 4096));
    if (!reply)
        return false;
    clientList_ = x11::items(reply.get());
    const std::unordered_set<std::uint32_t> present(clientList_.begin(), clientList_.end());
    // Drops the cache of closed windows, so a window id the server hands out again starts with
    // nothing known.
    std::erase_if(windows_, [&](const auto& entry) { return !present.contains(entry.first); });
    return true;
}

// Sends the questions for all windows before waiting for answers, so many windows cost about as
// much waiting as one.
void X11Applications::readWindows(const std::vector<std::uint32_t>& ids) {
    xcb_connection_t* c = x11_.get();
    // Listen first, read second, so that no change falls between the two.
    std::vector<std::pair<std::uint32_t, xcb_get_window_attributes_cookie_t>> unwatched;
    for (const auto id : ids) {
        if (!windows_[id].watched)
            unwatched.emplace_back(id, xcb_get_window_attributes(c, id));
    }
    auto by = x11::Connection::deadline();
    for (const auto& [id, cookie] : unwatched) {
        const auto attributes = x11_.await<xcb_get_window_attributes_reply_t>(cookie, by);
        if (!attributes)
            continue;
        // Setting the mask replaces this connection's earlier one, which Qt shares; adding to it
        // keeps the events Qt selected.
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        if (mask != attributes->your_event_mask)
            xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
        windows_[id].watched = true;
    }

    // These index the replies and must follow the order in which the requests are pushed below.
    enum { wmClass, gtkId, type, state, transient, count };
    std::vector<std::array<xcb_get_property_cookie_t, count>> cookies;
    std::vector<x11::WindowOwners::Question> owners;
    cookies.reserve(ids.size());
    owners.reserve(ids.size());
    for (const auto id : ids) {
        cookies.push_back({
            x11_.requestProperty(id, XCB_ATOM_WM_CLASS),
            x11_.requestProperty(id, Atom::gtkApplicationId),
            x11_.requestProperty(id, Atom::netWmWindowType, 32),
            x11_.requestProperty(id, Atom::netWmState, 32),
            x11_.requestProperty(id, XCB_ATOM_WM_TRANSIENT_FOR, 1),
        });
        owners.push_back(owners_.ask(id));
    }
    by = x11::Connection::deadline();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::array<x11::Reply<xcb_get_property_reply_t>, count> replies;
        bool complete = true;
        // Goes on after a failure: each reply must be fetched or discarded, or it would stay in
        // xcb's queue. A property the window lacks still gets a reply, an empty one, and does not
        // make the window incomplete.
        for (std::size_t p = 0; p < count; ++p) {
            replies[p] = x11_.await<xcb_get_property_reply_t>(cookies[i][p], by);
            complete = complete && replies[p];
        }
        const auto owner = owners_.answer(owners[i], by);
        Window& window = windows_[ids[i]];
        if (!complete || !owner) {
            // The window stays not fresh, which keeps it out of rebuild() and the window searches.
            window.failedAt = std::chrono::steady_clock::now();
            continue;  // gone, or no answer: looked at again later
        }
        window.failedAt.reset();

        window.processId = *owner;
        const std::string classes = x11::bytes(replies[wmClass].get());
        // WM_CLASS is instance, NUL, class, NUL. For "xterm", "XTerm" split is 5 and the second
        // NUL is at 11, so the class is 11 - 5 - 1 = 5 characters from 6. Without the second NUL
        // the class runs to the end; without the first, everything is the instance.
        const auto split = std::min(classes.find('\0'), classes.size());
        WindowIdentity identity;
        identity.wmInstance = classes.substr(0, split);
        if (split < classes.size())
            identity.wmClass = classes.substr(split + 1, classes.find('\0', split + 1) - split - 1);
        identity.gtkApplicationId = x11::bytes(replies[gtkId].get());
        // Most rereads need no new match, for instance after a state change, so it is dropped only
        // when the identity differs.
        if (identity.gtkApplicationId != window.identity.gtkApplicationId ||
            identity.wmInstance != window.identity.wmInstance ||
            identity.wmClass != window.identity.wmClass) {
            window.identity = std::move(identity);
            window.match.reset();
        }

        const bool isTransient = !x11::items(replies[transient].get()).empty();
        const bool skipTaskbar =
            x11::contains(x11::items(replies[state].get()), x11_.atom(Atom::netWmStateSkipTaskbar));
        window.listed =
            x11::normalWindow(x11_, x11::items(replies[type].get()), isTransient) && !skipTaskbar;
        window.fresh = true;
    }
}

// The outer optional says the lookup was done, the inner one whether it found an entry, so a
// failed lookup is not repeated either. The reference points into the window's own cache.
const std::optional<MatchedEntry>& X11Applications::matchOf(Window& window) {
    if (!window.match) {
        std::optional<MatchedEntry> match;
        if (window.processId == ownProcess_)
            match = matcher_.byId(orvaneIdentifier);
        if (!match)
            match = matcher_.byIdentity(window.identity);
        // Tried last, and not for negative ids, which stand for X clients without a known process
        // here.
        if (!match && window.processId > 0) {
            // Windows of one process share this result; rebuild() drops it once the process has no
            // listed window.
            auto [programs, added] = programs_.try_emplace(window.processId);
            if (added)
                programs->second = processPrograms(window.processId);
            match = matcher_.byProgram(programs->second);
        }
        window.match = std::move(match);
    }
    return *window.match;
}

RunningApp X11Applications::describe(Window& window) {
    RunningApp app;
    app.processId = window.processId;
    app.regular = window.listed;
    const WindowIdentity& identity = window.identity;
    if (const auto& match = matchOf(window)) {
        app.localizedName = match->name;
        app.desktopId = match->id;
        app.desktopFilePath = match->path;
        app.iconName = match->icon;
    } else {
        // Without an entry, the class is preferred as the name and the instance as the icon:
        // "xterm", "XTerm" gives the name "XTerm" and the icon "xterm".
        if (!identity.wmClass.empty())
            app.localizedName = identity.wmClass;
        else if (!identity.wmInstance.empty())
            app.localizedName = identity.wmInstance;
        app.iconName = lower(identity.wmInstance.empty() ? identity.wmClass : identity.wmInstance);
    }
    // Set whatever the match said, so this program's entry agrees with ownIdentifier().
    if (window.processId == ownProcess_)
        app.desktopId = orvaneIdentifier;
    return app;
}

void X11Applications::rebuild() {
    apps_.clear();
    std::unordered_set<std::int64_t> seen;
    for (const auto id : clientList_) {
        Window& window = windows_[id];
        if (!window.fresh || !window.listed || window.processId == 0)
            continue;
        // The first usable window in client list order describes its process; later ones add
        // nothing.
        if (seen.insert(window.processId).second)
            apps_.push_back(describe(window));
    }
    // Also keeps a reused process id from being answered with the programs of an earlier process.
    std::erase_if(programs_, [&](const auto& entry) { return !seen.contains(entry.first); });
}

// Walks the list in the same order and with the same conditions as rebuild(), so an icon comes
// from the window that described the application.
X11Applications::Window* X11Applications::firstListedWindow(std::int64_t processId,
                                                            std::uint32_t* id) {
    for (const auto candidate : clientList_) {
        const auto found = windows_.find(candidate);
        if (found == windows_.end())
            continue;
        Window& window = found->second;
        if (window.fresh && window.listed && window.processId == processId) {
            if (id)
                *id = candidate;
            return &window;
        }
    }
    return nullptr;
}

std::vector<RunningApp> X11Applications::running() {
    update();
    std::vector<RunningApp> others;
    others.reserve(apps_.size());
    for (const auto& app : apps_) {
        // Filtered here and not in rebuild(), because frontmost() may well return this program.
        if (app.processId != ownProcess_)
            others.push_back(app);
    }
    return others;
}

std::optional<RunningApp> X11Applications::frontmost() {
    update(false);
    if (!x11_.usable())
        return std::nullopt;
    if (activeStale_) {
        const auto reply = x11_.await<xcb_get_property_reply_t>(
            x11_.requestProperty(x11_.root(), Atom::netActiveWindow, 1));
        if (!reply) {
            // The raised count tells whoever compares changes() to ask again.
            ++changes_;  // unanswered: the answer is still to come
            return std::nullopt;
        }
        const auto values = x11::items(reply.get());
        // A missing or empty property is an answer too: no window is active.
        active_ = values.empty() ? 0 : values[0];
        activeStale_ = false;
    }
    if (active_ == 0)
        return std::nullopt;
    // The keeper asks every 0.45 s; a window whose read failed waits a few seconds for its retry.
    constexpr auto retryFailedAfter = std::chrono::seconds(5);
    // The active window may be missing from the client list; the [] then creates its entry, which
    // the next read of that list removes.
    const auto& failedAt = windows_[active_].failedAt;
    const bool backingOff =
        failedAt && std::chrono::steady_clock::now() - *failedAt < retryFailedAfter;
    // update() has already tried the listed windows, so this mainly serves unlisted ones. At 0.45
    // s per question, the back-off skips about eleven.
    if (!windows_[active_].fresh && !backingOff)
        readWindows({active_});
    Window& window = windows_[active_];
    if (!window.fresh || window.processId == 0) {
        ++changes_;  // unread, or read in vain: asked again after the back-off
        return std::nullopt;
    }
    // Prefers the listed description, so both questions tell the same about a process.
    for (const auto& app : apps_) {
        if (app.processId == window.processId)
            return app;
    }
    RunningApp app = describe(window);
    // The process is not in the list, for example because its only window is a dialog.
    app.regular = false;
    return app;
}

void X11Applications::activate(std::int64_t processId) {
    update();
    if (!x11_.usable())
        return;
    if (stackingStale_) {
        const auto reply = x11_.await<xcb_get_property_reply_t>(
            x11_.requestProperty(x11_.root(), Atom::netClientListStacking, 4096));
        if (reply) {
            stacking_ = x11::items(reply.get());
            stackingStale_ = false;
        }
    }
    // The process's highest window in the stacking order is the one it used last.
    std::uint32_t target = 0;
    // The client list serves when the stacking order names no usable window. Both are walked from
    // the end: with windows 1, 2, 3 bottom to top, of which 1 and 3 belong to the process, 3 is
    // chosen.
    for (const auto& order : {std::cref(stacking_), std::cref(clientList_)}) {
        for (auto id = order.get().rbegin(); id != order.get().rend() && target == 0; ++id) {
            const auto found = windows_.find(*id);
            if (found != windows_.end() && found->second.fresh && found->second.listed &&
                found->second.processId == processId)
                target = *id;
        }
    }
    if (target == 0)
        return;
    // In EWMH, source 2 means a direct user action, which window managers honour more readily than
    // an application raising itself.
    const std::uint32_t sourcePager = 2;
    // The third item is the window believed active; 0 is sent when that knowledge is out of date.
    x11_.sendToRoot(target, Atom::netActiveWindow,
                    {sourcePager, XCB_CURRENT_TIME, activeStale_ ? 0 : active_, 0, 0});
}

std::optional<IconPixels> X11Applications::windowIcon(std::int64_t processId, int edge) {
    update();
    std::uint32_t id = 0;
    Window* window = firstListedWindow(processId, &id);
    if (!window)
        return std::nullopt;
    // One edge is cached per window. Zero doubles as the mark for "not read", so a request for
    // edge 0 is read each time.
    if (window->iconEdge != edge || edge == 0) {
        // Large enough for a 512-pixel image and its smaller companions.
        const auto reply = x11_.await<xcb_get_property_reply_t>(
            x11_.requestProperty(id, Atom::netWmIcon, 512 * 512 * 2));
        if (!reply)
            return std::nullopt;
        // An image cut off by the request's limit fails pickIcon's size check and is passed over.
        // Finding none is remembered as well, so a window without an icon is not asked again for
        // the same nonzero edge.
        window->icon = pickIcon(x11::items(reply.get()), edge);
        window->iconEdge = edge;
    }
    return window->icon;
}

}  // namespace orvane::platform
