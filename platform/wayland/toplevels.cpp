// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/toplevels.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace orvane::platform {

// Title, app_id and state changes gather per window in pending_ and reach shown_ through done(),
// which raises generation_ when the result differs, so a reader compares one number instead of
// whole lists. ToplevelApplications folds the shown windows into applications. Its methods get
// their keys from keyOf(), so whichever asks first hands out the number and the others find the
// same one.
void ToplevelList::title(std::uint64_t id, std::string title) {
    pending_[id].title = std::move(title);
}

void ToplevelList::appId(std::uint64_t id, std::string appId) {
    pending_[id].appId = std::move(appId);
}

void ToplevelList::state(std::uint64_t id, bool activated, bool minimized) {
    pending_[id].state = std::pair(activated, minimized);
}

void ToplevelList::done(std::uint64_t id) {
    auto found = std::ranges::find(shown_, id, &Toplevel::id);
    const bool added = found == shown_.end();
    if (added) {
        shown_.push_back(Toplevel{.id = id, .title = {}, .appId = {}});
        found = shown_.end() - 1;
    }
    // A copy from before the changes, so that a done event repeating known values leaves
    // generation_ alone. A window added with nothing pending equals its copy, which is why added
    // is tested separately below.
    const Toplevel before = *found;
    Toplevel& window = *found;
    if (const auto change = pending_.find(id); change != pending_.end()) {
        Pending& next = change->second;
        if (next.title)
            window.title = std::move(*next.title);
        if (next.appId)
            window.appId = std::move(*next.appId);
        if (next.state) {
            // Worked out before activated is overwritten, as only the step from inactive to active
            // counts. Activating A, then B, then A again gives A order 3 and B order 2; a repeated
            // activated state keeps the number.
            const bool newlyActive = next.state->first && !window.activated;
            window.activated = next.state->first;
            window.minimized = next.state->second;
            if (newlyActive)
                window.activatedOrder = ++activations_;
        }
        // The next done starts from nothing, and properties it brings no change for keep their
        // shown values.
        pending_.erase(change);
    }
    if (added || window != before)
        ++generation_;
}

// Pending changes go too, so a later window with the same id can't inherit them.
void ToplevelList::closed(std::uint64_t id) {
    pending_.erase(id);
    if (std::erase_if(shown_, [id](const Toplevel& window) { return window.id == id; }) > 0)
        ++generation_;
}

void ToplevelList::clear() {
    pending_.clear();
    if (!shown_.empty())
        ++generation_;
    shown_.clear();
}

// The pointer leads into shown_, so a later done(), closed() or clear() may leave it dangling.
const Toplevel* ToplevelList::find(std::uint64_t id) const {
    const auto found = std::ranges::find(shown_, id, &Toplevel::id);
    return found == shown_.end() ? nullptr : &*found;
}

std::optional<MatchedEntry> entryOfAppId(const EntryMatcher& matcher, const std::string& appId) {
    // As a window identity: the ID first, then StartupWMClass, then the ID in other spellings.
    return matcher.byIdentity({.gtkApplicationId = appId, .wmInstance = appId, .wmClass = {}});
}

// try_emplace stores next_ only for a newcomer, and next_ moves on only then: the first
// application gets -1, the second -2.
std::int64_t ToplevelApplications::keyOf(const Toplevel& toplevel) {
    const bool added = toplevel.appId.empty() ? byWindow_.try_emplace(toplevel.id, next_).second
                                              : byAppId_.try_emplace(toplevel.appId, next_).second;
    if (added)
        --next_;
    return toplevel.appId.empty() ? byWindow_.at(toplevel.id) : byAppId_.at(toplevel.appId);
}

std::vector<RunningApp> ToplevelApplications::describe(const ToplevelList& list,
                                                       const EntryMatcher& matcher) {
    std::vector<RunningApp> apps;
    std::unordered_set<std::int64_t> seen;
    for (const Toplevel& window : list.shown()) {
        const std::int64_t key = keyOf(window);
        // The first window of a key describes the whole application; later ones are skipped.
        if (!seen.insert(key).second)
            continue;
        RunningApp app;
        app.processId = key;
        if (const auto match = entryOfAppId(matcher, window.appId)) {
            app.localizedName = match->name;
            app.desktopId = match->id;
            app.desktopFilePath = match->path;
            app.iconName = match->icon;
        } else {
            const std::string& name = window.appId.empty() ? window.title : window.appId;
            if (!name.empty())
                app.localizedName = name;
            app.iconName = window.appId;
            std::ranges::transform(app.iconName, app.iconName.begin(), [](char c) {
                return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            });
        }
        // Set whatever the match gave, even nothing, because WaylandApplications::running() leaves
        // this program out by its desktopId.
        if (window.appId == orvaneIdentifier)
            app.desktopId = orvaneIdentifier;
        apps.push_back(std::move(app));
    }
    return apps;
}

const Toplevel* ToplevelApplications::windowOf(const ToplevelList& list, std::int64_t key) {
    const Toplevel* best = nullptr;
    for (const Toplevel& window : list.shown()) {
        if (keyOf(window) != key)
            continue;
        // With >= a tie goes to the later window: orders 0 and 0 pick the second, 3 and 0 the
        // first.
        if (best == nullptr || window.activatedOrder >= best->activatedOrder)
            best = &window;
    }
    return best;
}

std::optional<std::int64_t> ToplevelApplications::activeKey(const ToplevelList& list) {
    const Toplevel* active = nullptr;
    for (const Toplevel& window : list.shown()) {
        if (window.activated &&
            (active == nullptr || window.activatedOrder > active->activatedOrder))
            active = &window;
    }
    if (active == nullptr)
        return std::nullopt;
    return keyOf(*active);
}

}  // namespace orvane::platform
