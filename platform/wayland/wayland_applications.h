// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/applications.h"
#include "platform/desktop_entries.h"
#include "platform/linux/entry_matcher.h"
#include "platform/wayland/toplevels.h"

struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;
struct ext_foreign_toplevel_list_v1;
struct ext_foreign_toplevel_handle_v1;

namespace orvane::platform {

class WaylandConnection;

// The running applications of a Wayland session, from the compositor's toplevel list:
// wlr-foreign-toplevel-management where offered (list, state, activation; XWayland windows are
// in it too), else ext-foreign-toplevel-list (list alone: no frontmost, no activation). One
// application per app_id, named after its desktop entry; windows with this program's app_id are
// left out of running(). The list follows the compositor's events as they arrive, so asking is
// cheap and asks the compositor nothing. Create it on the main thread with the connection's
// events running (WaylandEvents).
class WaylandApplications final : public Applications {
  public:
    static constexpr const char* orvaneIdentifier = ToplevelApplications::orvaneIdentifier;

    // The catalogue is refreshed by each listing; both must outlive this object.
    WaylandApplications(WaylandConnection& connection, DesktopEntries& entries);
    WaylandApplications(const WaylandApplications&) = delete;
    WaylandApplications& operator=(const WaylandApplications&) = delete;
    WaylandApplications(WaylandApplications&&) = delete;
    WaylandApplications& operator=(WaylandApplications&&) = delete;
    ~WaylandApplications() override;

    // Whether the compositor lists its windows at all, and whether it takes activations.
    bool listing() const { return wlr_ != nullptr || ext_ != nullptr; }
    bool activating() const { return wlr_ != nullptr && seat_ != nullptr; }

    std::vector<RunningApp> running() override;
    std::optional<std::string> ownIdentifier() const override { return orvaneIdentifier; }
    std::optional<RunningApp> frontmost() override;
    void activate(std::int64_t processId) override;
    // Wayland windows publish no pictures; icons come from the entries and the theme.
    std::optional<IconPixels> windowIcon(std::int64_t /*processId*/, int /*edge*/) override {
        return std::nullopt;
    }

    // For the protocol handlers.
    ToplevelList& list() { return list_; }
    void forgetWlr(zwlr_foreign_toplevel_handle_v1* handle);
    void forgetExt(ext_foreign_toplevel_handle_v1* handle);
    void wlrFinished();
    void extFinished();
    void addWlr(zwlr_foreign_toplevel_handle_v1* handle);
    void addExt(ext_foreign_toplevel_handle_v1* handle);

  private:
    // Brings the applications up to date; with refreshEntries the application folders are looked
    // at too, which the 5-second listing does and the keeper's question need not.
    void update(bool refreshEntries = true);

    WaylandConnection& connection_;
    DesktopEntries& entries_;
    EntryMatcher matcher_;
    std::optional<std::uint64_t> entriesGeneration_;
    std::optional<std::uint64_t> listGeneration_;

    wl_seat* seat_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* wlr_ = nullptr;
    ext_foreign_toplevel_list_v1* ext_ = nullptr;
    std::vector<zwlr_foreign_toplevel_handle_v1*> wlrHandles_;
    std::vector<ext_foreign_toplevel_handle_v1*> extHandles_;

    ToplevelList list_;
    ToplevelApplications apps_;
    std::vector<RunningApp> all_;  // this program included
};

}  // namespace orvane::platform
