// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/applications.h"
#include "platform/linux/entry_matcher.h"

namespace orvane::platform {

// One toplevel window as the compositor's toplevel list last described it.
struct Toplevel {
    std::uint64_t id = 0;  // the handle, for as long as the window lives
    std::string title;
    std::string appId;
    bool activated = false;
    bool minimized = false;
    std::uint64_t activatedOrder = 0;  // when it was last seen activated; 0 for never

    friend bool operator==(const Toplevel&, const Toplevel&) = default;
};

// The toplevel list of wlr-foreign-toplevel-management (or ext-foreign-toplevel-list) as its
// events build it: title, app_id and state changes wait for the window's done event and then
// apply together; a window shows from its first done until it is closed.
class ToplevelList {
  public:
    void title(std::uint64_t id, std::string title);
    void appId(std::uint64_t id, std::string appId);
    void state(std::uint64_t id, bool activated, bool minimized);
    void done(std::uint64_t id);
    void closed(std::uint64_t id);
    // The compositor stopped the list (it finished): every window is gone.
    void clear();

    // The windows shown, in the order they were first described.
    const std::vector<Toplevel>& shown() const { return shown_; }
    const Toplevel* find(std::uint64_t id) const;
    // Changes with every change of what is shown.
    std::uint64_t generation() const { return generation_; }

  private:
    struct Pending {
        std::optional<std::string> title;
        std::optional<std::string> appId;
        std::optional<std::pair<bool, bool>> state;
    };

    std::unordered_map<std::uint64_t, Pending> pending_;
    std::vector<Toplevel> shown_;
    std::uint64_t generation_ = 0;
    std::uint64_t activations_ = 0;
};

// The running applications of a toplevel list: one per app_id (a window without one is an
// application of its own), in the order of their first window, named after the desktop entry
// its app_id matches. Wayland names no process, so each application gets a negative key that
// stays its own for the run, as RunningApp::processId allows; keys are never handed out twice.
class ToplevelApplications {
  public:
    static constexpr const char* orvaneIdentifier = "app.orvane.Orvane";

    // Every application, this program's own included (desktopId "app.orvane.Orvane").
    std::vector<RunningApp> describe(const ToplevelList& list, const EntryMatcher& matcher);

    // The key of the application that window belongs to.
    std::int64_t keyOf(const Toplevel& toplevel);

    // The application's window that was activated last, else its last listed; nothing when it
    // has none.
    const Toplevel* windowOf(const ToplevelList& list, std::int64_t key);

    // The application of the activated window; nothing when no window is activated.
    std::optional<std::int64_t> activeKey(const ToplevelList& list);

  private:
    std::unordered_map<std::string, std::int64_t> byAppId_;
    std::unordered_map<std::uint64_t, std::int64_t> byWindow_;  // windows without app_id
    std::int64_t next_ = -1;
};

// The desktop entry a Wayland app_id names: the desktop ID as written, its StartupWMClass (an
// XWayland window's app_id is its WM_CLASS), then the ID lower-cased with spaces as dashes.
std::optional<MatchedEntry> entryOfAppId(const EntryMatcher& matcher, const std::string& appId);

}  // namespace orvane::platform
