// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::platform {

// A global object the compositor offers: an interface at a version, under a registry name.
struct WaylandGlobal {
    std::uint32_t name = 0;
    std::string interface;
    std::uint32_t version = 0;

    friend bool operator==(const WaylandGlobal&, const WaylandGlobal&) = default;
};

// The interfaces Orvane looks for.
namespace wayland_interfaces {
inline constexpr std::string_view layerShell = "zwlr_layer_shell_v1";
inline constexpr std::string_view wlrToplevels = "zwlr_foreign_toplevel_manager_v1";
inline constexpr std::string_view extToplevels = "ext_foreign_toplevel_list_v1";
inline constexpr std::string_view idleNotifier = "ext_idle_notifier_v1";
inline constexpr std::string_view kdeIdle = "org_kde_kwin_idle";
inline constexpr std::string_view seat = "wl_seat";
}  // namespace wayland_interfaces

// The globals in the order the compositor announced them; a removed one is gone.
struct WaylandGlobals {
    std::vector<WaylandGlobal> offered;

    // The version of the first global of that interface, 0 when none is offered.
    std::uint32_t version(std::string_view interface) const;
    bool offers(std::string_view interface) const { return version(interface) != 0; }
    const WaylandGlobal* first(std::string_view interface) const;
    void remove(std::uint32_t name);
};

// Which platform Qt runs on, decided before it starts.
enum class SessionKind {
    x11,      // an X server, XWayland included, through Qt's xcb platform
    wayland,  // the compositor itself, the bar a layer-shell surface
};

struct SessionChoice {
    SessionKind kind = SessionKind::x11;
    // Under a Wayland session that gets XWayland: why, in one line for stderr; else empty.
    std::string reason;
};

// What the start found at WAYLAND_DISPLAY.
struct WaylandFinding {
    enum class Outcome { unset, unreachable, silent, answered };

    Outcome outcome = Outcome::unset;
    std::string socket;      // where it knocked
    WaylandGlobals globals;  // when it answered
};

// The native Wayland session when the compositor answered, offers wlr-layer-shell and the
// layer-shell panel is built in; XWayland otherwise, saying why when there is a Wayland session.
// Decided from what the compositor offers, never from the desktop's name.
SessionChoice chooseSession(const WaylandFinding& finding, bool layerShellPanelBuilt);

}  // namespace orvane::platform
