#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::platform {

// A running application of the session, as the bar and the launcher show it.
struct RunningApp {
    std::int64_t processId = 0;
    std::optional<std::string> localizedName;
    std::optional<std::string> desktopId;        // the desktop file ID, e.g. "firefox-esr"
    std::optional<std::string> desktopFilePath;  // the matched entry's absolute path
    std::string iconName;
    bool regular = true;  // an ordinary application with a taskbar window

    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

class Applications {
  public:
    virtual ~Applications() = default;

    // Running applications in the order the session reports them.
    virtual std::vector<RunningApp> running() = 0;

    // This program's own desktop file ID, "app.orvane.Orvane".
    virtual std::optional<std::string> ownIdentifier() const = 0;
};

}  // namespace orvane::platform
