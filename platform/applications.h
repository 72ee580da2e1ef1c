// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::platform {

// A running application of the session, as the bar and the launcher show it.
struct RunningApp {
    // The process; for an application whose process is unknown (a window of another machine),
    // a negative number that names it for this run, taken everywhere a process ID is.
    std::int64_t processId = 0;
    std::optional<std::string> localizedName;
    std::optional<std::string> desktopId;        // the desktop file ID, e.g. "firefox-esr"
    std::optional<std::string> desktopFilePath;  // the matched entry's absolute path
    std::string iconName;
    bool regular = true;  // an ordinary application with a taskbar window

    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

// An application's own picture of itself, as its window publishes it: non-premultiplied ARGB,
// row by row from the top-left corner.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    friend bool operator==(const IconPixels&, const IconPixels&) = default;
};

class Applications {
  public:
    virtual ~Applications() = default;

    // Running applications in the order the session reports them, this program excluded.
    virtual std::vector<RunningApp> running() = 0;

    // The application of the focused window, this program included; regular is false when it
    // has no ordinary taskbar window. Nothing when no window has the focus.
    virtual std::optional<RunningApp> frontmost() = 0;

    // Brings the application's most recent window to the front, restoring it if minimised.
    virtual void activate(std::int64_t processId) = 0;

    // The icon the application's window publishes, the image closest to edge pixels (the smallest
    // not below it, else the largest); nothing when it publishes none. For applications whose
    // iconName the icon theme does not know.
    virtual std::optional<IconPixels> windowIcon(std::int64_t processId, int edge) = 0;

    // This program's own desktop file ID, "app.orvane.Orvane".
    virtual std::optional<std::string> ownIdentifier() const = 0;

    // Counts what may have changed the answer of frontmost(): while the count stays, so does the
    // answer. Nothing where changes are not followed, which makes every answer worth asking for.
    virtual std::optional<std::uint64_t> changes() const { return std::nullopt; }
};

}  // namespace orvane::platform
