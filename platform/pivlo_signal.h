// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The one definition of what passes between Pivlo and Orvane on the session bus. Both programs
// include this header; changing a text here changes the wire format of both.
namespace orvane::platform {

// Orvane's application identifier: its desktop file ID and the bus name it owns while it runs.
inline constexpr std::string_view appId = "app.orvane.Orvane";

// The session-wide signal that carries a broadcast notification, with one string argument: the
// notification's name.
inline constexpr std::string_view broadcastPath = "/app/orvane/Orvane";
inline constexpr std::string_view broadcastInterface = "app.orvane.Orvane.Broadcast";
inline constexpr std::string_view broadcastMember = "Notification";

// The notification Pivlo posts to have Orvane open its planner window.
inline constexpr std::string_view pivloSignal = "app.orvane.Orvane.open-pivlo";

}  // namespace orvane::platform
