// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/applications.h"
#include "platform/desktop_entries.h"
#include "platform/linux/entry_matcher.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_owners.h"

namespace orvane::platform {

// The running applications of an X11 session: one per process with a normal window in
// _NET_CLIENT_LIST that is not skipped by taskbars, named after its desktop entry. A window
// whose process is unknown (a client of another machine) makes its X client the application,
// under a negative processId (see x11::applicationOf).
//
// Asking again is cheap. What the windows say is kept per window and read again only when the X
// server reports a change of that window's properties (or of the client list, or the active
// window); matches are kept until the entry catalogue changes. So a rebuild with nothing changed
// asks the X server nothing. Create it after the QApplication, on the main thread; change reports
// arrive through Qt's event loop.
class X11Applications final : public Applications, private QAbstractNativeEventFilter {
  public:
    static constexpr const char* orvaneIdentifier = "app.orvane.Orvane";

    // The catalogue is refreshed by each listing; it must outlive this object.
    explicit X11Applications(DesktopEntries& entries);
    X11Applications(const X11Applications&) = delete;
    X11Applications& operator=(const X11Applications&) = delete;
    X11Applications(X11Applications&&) = delete;
    X11Applications& operator=(X11Applications&&) = delete;
    ~X11Applications() override;

    std::vector<RunningApp> running() override;
    std::optional<std::string> ownIdentifier() const override { return orvaneIdentifier; }
    std::optional<RunningApp> frontmost() override;
    void activate(std::int64_t processId) override;
    std::optional<IconPixels> windowIcon(std::int64_t processId, int edge) override;
    std::optional<std::uint64_t> changes() const override;

  private:
    struct Window {
        bool fresh = false;  // false: read again at the next update
        bool watched = false;
        std::int64_t processId = 0;  // the application's key: a process here, or an X client
        bool listed = false;         // normal and not skipped by taskbars
        WindowIdentity identity;
        std::optional<std::optional<MatchedEntry>> match;  // unset: not looked up yet
        std::optional<IconPixels> icon;
        int iconEdge = 0;  // 0: no icon read since the last change
        // When a read last went unanswered: a window that is gone (a window manager may name a
        // closed window as active for a while) is asked about again only now and then.
        std::optional<std::chrono::steady_clock::time_point> failedAt;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Brings windows up to date; with refreshEntries the application folders are looked at too,
    // which the 5-second listing does and the keeper's 0.45-second question need not.
    void update(bool refreshEntries = true);
    bool readClientList();
    void readWindows(const std::vector<std::uint32_t>& windows);
    void rebuild();
    const std::optional<MatchedEntry>& matchOf(Window& window);
    RunningApp describe(Window& window);
    Window* firstListedWindow(std::int64_t processId, std::uint32_t* id = nullptr);

    DesktopEntries& entries_;
    x11::Connection x11_;
    x11::WindowOwners owners_{x11_};
    EntryMatcher matcher_;
    std::optional<std::uint64_t> generation_;
    std::int64_t ownProcess_ = 0;
    bool watching_ = false;  // the X server reports changes of the root window's properties
    std::uint64_t changes_ = 0;

    std::vector<std::uint32_t> clientList_;
    std::vector<std::uint32_t> stacking_;  // bottom to top
    std::uint32_t active_ = 0;
    std::unordered_map<std::uint32_t, Window> windows_;
    std::unordered_map<std::int64_t, std::vector<std::string>> programs_;
    std::vector<RunningApp> apps_;  // this program included

    bool clientListStale_ = true;
    bool stackingStale_ = true;
    bool activeStale_ = true;
    bool appsStale_ = true;
};

}  // namespace orvane::platform
