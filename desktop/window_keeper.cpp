// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window_keeper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "desktop/window_geometry.h"

namespace orvane {

namespace {

// Panels, desktops, shells and notification bubbles. Their own surfaces are dock, desktop or
// notification windows, which the kind check leaves alone anyway; this also spares the ordinary
// windows some of them open (a panel's preferences, a shell's dialogs).
constexpr std::array<std::string_view, 12> shellClients{
    "xfce4-panel", "xfdesktop",   "xfce4-notifyd",       "org.gnome.Shell",
    "gnome-shell", "plasmashell", "org.kde.plasmashell", "lxqt-panel",
    "mate-panel",  "cinnamon",    "nemo-desktop",        "budgie-panel",
};

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

}  // namespace

WindowKeeper::WindowKeeper(Services services, std::int64_t ownProcessId)
    : services_(services),
      ownProcessId_(ownProcessId),
      lastRepair_(-std::numeric_limits<double>::infinity()) {}

bool WindowKeeper::excluded(std::string_view desktopId) {
    return std::find(shellClients.begin(), shellClients.end(), desktopId) != shellClients.end();
}

void WindowKeeper::start(Provider provider) {
    timer_.reset();
    provider_ = std::move(provider);
    // Where no permission can ever let it move a window (a Wayland session), nothing is ticked.
    if (!services_.windows.permissionPossible())
        return;
    // The timer is ours: destroying the keeper destroys it, so the tick never outlives us.
    timer_ = services_.timers.repeat(interval, [this] { tick(); });
}

void WindowKeeper::stop() {
    timer_.reset();
}

void WindowKeeper::tick() {
    if (!provider_)
        return;
    const std::optional<BarArea> area = provider_();
    if (!area || !area->guard || !trusted()) {
        standing_.reset();
        return;
    }
    // A firing that follows no change of the windows or the bar would reach the same verdict:
    // it asks nothing. The counts are read first, so that a change during the attempt is seen.
    const auto applications = services_.applications.changes();
    const auto windows = services_.windows.changes();
    std::optional<Seen> seen;
    if (applications && windows)
        seen = Seen{*area, *applications, *windows};
    if (seen && seen == standing_)
        return;
    standing_.reset();
    if (repair(area->screen, area->bar))
        standing_ = seen;
}

bool WindowKeeper::repair(const Rect& screen, const Rect& bar) {
    const std::optional<platform::RunningApp> app = services_.applications.frontmost();
    if (!app || !app->regular || app->processId == ownProcessId_)
        return true;
    if (app->desktopId && excluded(*app->desktopId))
        return true;

    platform::WindowControl& windows = services_.windows;
    const std::optional<platform::WindowHandle> window = windows.focusedWindow(app->processId);
    if (!window)
        return true;
    const std::optional<platform::WindowKind> kind = windows.kind(*window);
    if (kind != platform::WindowKind::standard)
        return kind.has_value();
    const std::optional<bool> minimised = windows.minimised(*window);
    if (minimised == true)
        return true;
    const std::optional<bool> fullScreen = windows.fullScreen(*window);
    if (fullScreen == true)
        return true;
    const std::optional<Rect> frame = windows.frame(*window);
    if (!frame)
        return false;
    if (!finite(*frame))
        return true;

    const std::optional<Rect> target = WindowGeometry::corrected(*frame, screen, bar);
    if (!target)
        return minimised.has_value() && fullScreen.has_value();

    const double now = services_.clock.uptime();
    if (app->processId == lastPid_ && *frame == lastRect_ && bar == lastBar_ &&
        now - lastRepair_ < retryAfter)
        return false;
    // Asked only now that a correction is due: a window being dragged or resized is left to the
    // user, and the correction follows the release.
    const platform::MouseButtons buttons = services_.input.mouseButtons();
    if (buttons.left || buttons.right)
        return false;
    lastPid_ = app->processId;
    lastRect_ = *frame;
    lastBar_ = bar;
    lastRepair_ = now;

    if (windows.canMove(*window) != true)
        return false;
    // A window that must shrink but cannot is not moved either: half a window under the bar
    // helps nobody.
    if (target->width != frame->width || target->height != frame->height) {
        if (windows.canResize(*window) != true)
            return false;
        if (!windows.setSize(*window, target->width, target->height))
            return false;
    }
    windows.setPosition(*window, target->x, target->y);
    return false;
}

}  // namespace orvane
