// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/dock_session.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace orvane {

// The dock session's backends: one per desktop, chosen from XDG_CURRENT_DESKTOP.
//
// Tools are looked up in the system's own folders only (never the user's PATH), run without a
// shell, and each call has a time limit, so a hung tool delays the launch by seconds at most.

// How long each call of a dock tool may take.
inline constexpr double dockToolTimeLimit = 3.0;

// The first of /usr/bin, /bin and /usr/local/bin that holds the tool; else its /usr/bin path,
// which then fails to start like any missing tool.
std::string systemTool(std::string_view name, const platform::Files& files);

// xfce4-panel's autohide-behavior of the dock-like panel: the first panel of /panels, in the
// panel order, that is horizontal (mode 0 or unset) and snapped to the bottom edge. Without such
// a panel nothing is hidden: a top panel carries the tray and the clock and stays.
//
// Values: 2 (always) is "1", 0 (never) is "0", 1 (intelligently) is "intelligently", which
// would keep the panel in view since the keeper keeps windows off the bottom edge; any other
// number passes as it is. Writes create the property as uint, xfce4-panel's own type; the panel
// follows the change at once.
class XfceDock final : public DockBackend {
  public:
    XfceDock(platform::Processes& processes, std::string tool);

    platform::ProcessOutcome read() override;
    int hide() override;
    int writeBack(const std::string& value) override;
    int remove() override;
    void restart() override {}

    // The panel's number, from the output of "-p /panels" (the panel order) and of "-l -v".
    static std::optional<int> dockPanel(std::string_view panels, std::string_view properties);

  private:
    platform::ProcessOutcome query(std::vector<std::string> arguments);
    // "/panels/panel-N/autohide-behavior", found once and then kept.
    const std::string* property();
    int set(const std::string& value);

    platform::Processes& processes_;
    std::string tool_;
    std::optional<std::string> property_;
};

// GNOME's dock extension (dash-to-dock, also Ubuntu's dock): its "dock-fixed" key, the one that
// the desktop's own "Auto-hide the Dock" switch turns, inverted. false is "1", true is "0".
// The extension follows the change at once.
class GnomeDock final : public DockBackend {
  public:
    static constexpr const char* schema = "org.gnome.shell.extensions.dash-to-dock";
    static constexpr const char* key = "dock-fixed";

    GnomeDock(platform::Processes& processes, std::string tool);

    platform::ProcessOutcome read() override;
    int hide() override;
    int writeBack(const std::string& value) override;
    int remove() override;
    void restart() override {}

  private:
    platform::Processes& processes_;
    std::string tool_;
};

// For desktops without a dock we know: nothing is read or hidden, and the session still opens and
// closes its keys.
class NoDock final : public DockBackend {
  public:
    platform::ProcessOutcome read() override { return {1, {}}; }
    int hide() override { return 1; }
    int writeBack(const std::string&) override { return 1; }
    int remove() override { return 1; }
    void restart() override {}
};

// The backend for a XDG_CURRENT_DESKTOP value (a colon-separated list such as "ubuntu:GNOME"):
// the first entry naming XFCE or GNOME, compared without regard to case; else NoDock.
std::unique_ptr<DockBackend> makeDockBackend(std::string_view currentDesktop,
                                             platform::Processes& processes,
                                             const platform::Files& files);

}  // namespace orvane
