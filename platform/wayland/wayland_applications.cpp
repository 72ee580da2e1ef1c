// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/wayland_applications.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/wayland/wayland_connection.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#if ORVANE_EXT_TOPLEVELS
#include "ext-foreign-toplevel-list-v1-client-protocol.h"
#endif

namespace orvane::platform {

namespace {

// Feeds the events of either toplevel protocol into list_ and answers running(), frontmost() and
// activate() from it. Listeners get the object back through self(): property events go straight to
// list(), while new, closed and finished ones go through methods that also keep or destroy the
// protocol objects. A handle's address is its window's id, which lets activate() find the handle
// of a listed window again. update() rebuilds all_ when the entries or the list have a new
// generation.
std::uint64_t idOf(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

// Building a std::string from a null pointer is undefined, so null becomes an empty string.
std::string text(const char* value) {
    return value != nullptr ? std::string(value) : std::string();
}

// The data pointer is the this given to add_listener. It has to keep its address while the
// listeners are attached, which fits the deleted copies and moves.
WaylandApplications& self(void* data) {
    return *static_cast<WaylandApplications*>(data);
}

// Events of no interest still get an empty handler, since libwayland aborts when an event arrives
// for a null entry.
const zwlr_foreign_toplevel_handle_v1_listener wlrHandleListener{
    .title = [](void* data, zwlr_foreign_toplevel_handle_v1* handle,
                const char* title) { self(data).list().title(idOf(handle), text(title)); },
    .app_id = [](void* data, zwlr_foreign_toplevel_handle_v1* handle,
                 const char* appId) { self(data).list().appId(idOf(handle), text(appId)); },
    .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .state =
        [](void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states) {
            // Each state event carries the full set of states, so both flags start false and a
            // state missing from the array counts as ended.
            bool activated = false;
            bool minimized = false;
            // The array's size is in bytes: 8 bytes hold two states, and an empty array leaves
            // both flags false.
            const std::size_t count = states->size / sizeof(std::uint32_t);
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t state = 0;
                std::memcpy(&state, static_cast<const char*>(states->data) + i * sizeof state,
                            sizeof state);
                activated = activated || state == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
                minimized = minimized || state == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED;
            }
            self(data).list().state(idOf(handle), activated, minimized);
        },
    .done = [](void* data,
               zwlr_foreign_toplevel_handle_v1* handle) { self(data).list().done(idOf(handle)); },
    .closed = [](void* data,
                 zwlr_foreign_toplevel_handle_v1* handle) { self(data).forgetWlr(handle); },
    .parent = [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
};

const zwlr_foreign_toplevel_manager_v1_listener wlrManagerListener{
    .toplevel = [](void* data, zwlr_foreign_toplevel_manager_v1*,
                   zwlr_foreign_toplevel_handle_v1* handle) { self(data).addWlr(handle); },
    .finished = [](void* data, zwlr_foreign_toplevel_manager_v1*) { self(data).wlrFinished(); },
};

#if ORVANE_EXT_TOPLEVELS
// Filled field by field: the protocol's event order is not ours to rely on.
ext_foreign_toplevel_handle_v1_listener extHandleEvents() {
    ext_foreign_toplevel_handle_v1_listener listener{};
    listener.closed = [](void* data, ext_foreign_toplevel_handle_v1* handle) {
        self(data).forgetExt(handle);
    };
    listener.done = [](void* data, ext_foreign_toplevel_handle_v1* handle) {
        self(data).list().done(idOf(handle));
    };
    listener.title = [](void* data, ext_foreign_toplevel_handle_v1* handle, const char* title) {
        self(data).list().title(idOf(handle), text(title));
    };
    listener.app_id = [](void* data, ext_foreign_toplevel_handle_v1* handle, const char* appId) {
        self(data).list().appId(idOf(handle), text(appId));
    };
    // Ignored because windows are told apart by handle address, but the entry must not stay null.
    listener.identifier = [](void*, ext_foreign_toplevel_handle_v1*, const char*) {};
    return listener;
}

ext_foreign_toplevel_list_v1_listener extListEvents() {
    ext_foreign_toplevel_list_v1_listener listener{};
    listener.toplevel = [](void* data, ext_foreign_toplevel_list_v1*,
                           ext_foreign_toplevel_handle_v1* handle) { self(data).addExt(handle); };
    listener.finished = [](void* data, ext_foreign_toplevel_list_v1*) { self(data).extFinished(); };
    return listener;
}

// libwayland keeps the pointer to a listener, not a copy, so these tables must outlive every
// handle that uses them.
const ext_foreign_toplevel_handle_v1_listener extHandleListener = extHandleEvents();
const ext_foreign_toplevel_list_v1_listener extListListener = extListEvents();
#endif

}  // namespace

WaylandApplications::WaylandApplications(WaylandConnection& connection, DesktopEntries& entries)
    : connection_(connection), entries_(entries) {
    // A null result means there is no manager to listen to, and the constructor goes on to the
    // other protocol where it is built in.
    wlr_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        connection_.bind(zwlr_foreign_toplevel_manager_v1_interface, 3));
    if (wlr_ != nullptr) {
        zwlr_foreign_toplevel_manager_v1_add_listener(wlr_, &wlrManagerListener, this);
        // The seat is needed only for the activate request, which the ext list doesn't have.
        seat_ = static_cast<wl_seat*>(connection_.bind(wl_seat_interface, 1));
    }
#if ORVANE_EXT_TOPLEVELS
    // Bound only without the wlr manager; with both, every window would be listed twice under two
    // handles.
    if (wlr_ == nullptr) {
        ext_ = static_cast<ext_foreign_toplevel_list_v1*>(
            connection_.bind(ext_foreign_toplevel_list_v1_interface, 1));
        if (ext_ != nullptr)
            ext_foreign_toplevel_list_v1_add_listener(ext_, &extListListener, this);
    }
#endif
    // The current windows, so that the first listing has them.
    if (listing())
        connection_.roundtrip(waylandAnswerLimit);
}

// Handles are destroyed whether or not their manager is still there, as a finished manager leaves
// open ones behind in the vectors. The closing flush sends the destroy requests, which otherwise
// wait in the connection's buffer.
WaylandApplications::~WaylandApplications() {
    for (auto* handle : wlrHandles_)
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    if (wlr_ != nullptr)
        zwlr_foreign_toplevel_manager_v1_destroy(wlr_);
#if ORVANE_EXT_TOPLEVELS
    for (auto* handle : extHandles_)
        ext_foreign_toplevel_handle_v1_destroy(handle);
    if (ext_ != nullptr)
        ext_foreign_toplevel_list_v1_destroy(ext_);
#endif
    if (seat_ != nullptr)
        wl_seat_destroy(seat_);
    connection_.flush();
}

// The listener is attached while the toplevel event is still being handled, before the new
// handle's own events are dispatched; events reaching a handle without a listener would be lost.
void WaylandApplications::addWlr(zwlr_foreign_toplevel_handle_v1* handle) {
    wlrHandles_.push_back(handle);
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &wlrHandleListener, this);
}

// The handle is destroyed last, because its address is the id the list is searched by. Taking it
// out of wlrHandles_ keeps the destructor from destroying it a second time.
void WaylandApplications::forgetWlr(zwlr_foreign_toplevel_handle_v1* handle) {
    list_.closed(idOf(handle));
    std::erase(wlrHandles_, handle);
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
}

void WaylandApplications::wlrFinished() {
    // The compositor lists no more; it has destroyed the manager on its side.
    zwlr_foreign_toplevel_manager_v1_destroy(wlr_);
    // Null turns listing() and activating() false, makes frontmost() answer nothing and keeps the
    // destructor off the destroyed manager.
    wlr_ = nullptr;
}

#if ORVANE_EXT_TOPLEVELS
void WaylandApplications::addExt(ext_foreign_toplevel_handle_v1* handle) {
    extHandles_.push_back(handle);
    ext_foreign_toplevel_handle_v1_add_listener(handle, &extHandleListener, this);
}

void WaylandApplications::forgetExt(ext_foreign_toplevel_handle_v1* handle) {
    list_.closed(idOf(handle));
    std::erase(extHandles_, handle);
    ext_foreign_toplevel_handle_v1_destroy(handle);
}

void WaylandApplications::extFinished() {
    ext_foreign_toplevel_list_v1_destroy(ext_);
    ext_ = nullptr;
}
#else
void WaylandApplications::addExt(ext_foreign_toplevel_handle_v1* /*handle*/) {}
void WaylandApplications::forgetExt(ext_foreign_toplevel_handle_v1* /*handle*/) {}
void WaylandApplications::extFinished() {}
#endif

// The stored generations start empty, so the first call indexes and describes even when both
// counters are 0. Changed entries force a new description of an unchanged list, because names and
// icons come from the matcher, which must be indexed first.
void WaylandApplications::update(bool refreshEntries) {
    if (refreshEntries)
        entries_.refresh();
    const bool entriesChanged = entriesGeneration_ != entries_.generation();
    if (entriesChanged) {
        matcher_.index(entries_);
        entriesGeneration_ = entries_.generation();
    }
    if (entriesChanged || listGeneration_ != list_.generation()) {
        all_ = apps_.describe(list_, matcher_);
        listGeneration_ = list_.generation();
    }
}

// Filters a copy and leaves all_ whole, since frontmost() searches it for this program too.
std::vector<RunningApp> WaylandApplications::running() {
    update();
    std::vector<RunningApp> others;
    others.reserve(all_.size());
    for (const auto& app : all_) {
        if (app.desktopId != orvaneIdentifier)
            others.push_back(app);
    }
    return others;
}

std::optional<RunningApp> WaylandApplications::frontmost() {
    if (wlr_ == nullptr)
        return std::nullopt;
    // Asked before update(), which is fine because a key, once given, stays in apps_ and
    // describe() puts the same number into all_.
    const auto key = apps_.activeKey(list_);
    if (!key)
        return std::nullopt;
    update(false);
    const auto found = std::ranges::find(all_, *key, &RunningApp::processId);
    if (found == all_.end())
        return std::nullopt;
    return *found;
}

void WaylandApplications::activate(std::int64_t processId) {
    if (!activating())
        return;
    // Looks in list_ directly, so no update() is needed. A key whose windows have all closed finds
    // nothing, and the call does nothing.
    const Toplevel* window = apps_.windowOf(list_, processId);
    if (window == nullptr)
        return;
    const auto handle = std::ranges::find(wlrHandles_, window->id, &idOf);
    if (handle == wlrHandles_.end())
        return;
    // The window is brought back from minimized before it is activated. Both requests only queue
    // up until the flush below sends them.
    if (window->minimized)
        zwlr_foreign_toplevel_handle_v1_unset_minimized(*handle);
    zwlr_foreign_toplevel_handle_v1_activate(*handle, seat_);
    connection_.flush();
}

}  // namespace orvane::platform
