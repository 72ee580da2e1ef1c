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
    if (!area || !area->guard)
        return;
    if (!trusted())
        return;
    repair(area->screen, area->bar);
}

void WindowKeeper::repair(const Rect& screen, const Rect& bar) {
    const std::optional<platform::RunningApp> app = services_.applications.frontmost();
    if (!app || !app->regular || app->processId == ownProcessId_)
        return;
    if (app->desktopId && excluded(*app->desktopId))
        return;

    platform::WindowControl& windows = services_.windows;
    const std::optional<platform::WindowHandle> window = windows.focusedWindow(app->processId);
    if (!window)
        return;
    if (windows.kind(*window) != platform::WindowKind::standard)
        return;
    if (windows.minimised(*window) == true)
        return;
    if (windows.fullScreen(*window) == true)
        return;
    const std::optional<Rect> frame = windows.frame(*window);
    if (!frame || !finite(*frame))
        return;

    const std::optional<Rect> target = WindowGeometry::corrected(*frame, screen, bar);
    if (!target)
        return;

    const double now = services_.clock.uptime();
    if (app->processId == lastPid_ && *frame == lastRect_ && bar == lastBar_ &&
        now - lastRepair_ < retryAfter)
        return;
    // Asked only now that a correction is due: a window being dragged or resized is left to the
    // user, and the correction follows the release.
    const platform::MouseButtons buttons = services_.input.mouseButtons();
    if (buttons.left || buttons.right)
        return;
    lastPid_ = app->processId;
    lastRect_ = *frame;
    lastBar_ = bar;
    lastRepair_ = now;

    if (windows.canMove(*window) != true)
        return;
    // A window that must shrink but cannot is not moved either: half a window under the bar
    // helps nobody.
    if (target->width != frame->width || target->height != frame->height) {
        if (windows.canResize(*window) != true)
            return;
        if (!windows.setSize(*window, target->width, target->height))
            return;
    }
    windows.setPosition(*window, target->x, target->y);
}

}  // namespace orvane
