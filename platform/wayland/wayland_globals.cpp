// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/wayland_globals.h"

#include <algorithm>

namespace orvane::platform {

// Looks up and removes announced globals, and turns what the connection attempt found into a
// choice between Wayland and X11. version() relies on first(), so announcement order decides
// between duplicates. chooseSession() checks the outcome, then the build, then the offered
// interfaces, so its reason names the earliest obstacle.
const WaylandGlobal* WaylandGlobals::first(std::string_view interface) const {
    const auto found = std::ranges::find(offered, interface, &WaylandGlobal::interface);
    // Points into offered, so a later announcement or removal can invalidate it.
    return found == offered.end() ? nullptr : &*found;
}

std::uint32_t WaylandGlobals::version(std::string_view interface) const {
    const WaylandGlobal* global = first(interface);
    return global ? global->version : 0;
}

void WaylandGlobals::remove(std::uint32_t name) {
    std::erase_if(offered, [name](const WaylandGlobal& global) { return global.name == name; });
}

SessionChoice chooseSession(const WaylandFinding& finding, bool layerShellPanelBuilt) {
    using Outcome = WaylandFinding::Outcome;
    const std::string xwayland = "; Orvane runs through XWayland";
    switch (finding.outcome) {
        case Outcome::unset:
            // The default choice is X11 with an empty reason, as there is no Wayland session to
            // explain away.
            return {};
        case Outcome::unreachable:
            return {SessionKind::x11,
                    "no Wayland compositor listens at " + finding.socket + xwayland};
        case Outcome::silent:
            return {SessionKind::x11,
                    "the Wayland compositor at " + finding.socket + " does not answer" + xwayland};
        case Outcome::answered:
            break;
    }
    if (!layerShellPanelBuilt)
        return {SessionKind::x11, "this build has no Wayland panel" + xwayland};
    if (!finding.globals.offers(wayland_interfaces::layerShell))
        return {SessionKind::x11, "the compositor offers no layer-shell surfaces (" +
                                      std::string(wayland_interfaces::layerShell) + ")" + xwayland};
    return {SessionKind::wayland, {}};
}

}  // namespace orvane::platform
