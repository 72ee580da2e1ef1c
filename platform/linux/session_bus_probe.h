// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace orvane::platform {

// How long a start waits for the session bus before it gives up on it.
inline constexpr std::chrono::milliseconds busAnswerLimit{2500};

// Whether the session bus answers. A bus daemon that is stopped (SIGSTOP, a debugger) still
// accepts connections but never answers, and D-Bus libraries then wait in their handshake for
// half a minute or for good. This knocks on the bus socket named by DBUS_SESSION_BUS_ADDRESS (or
// $XDG_RUNTIME_DIR/bus when that is unset) with the handshake's first line and waits at most
// `limit` for any answer. True when there is nothing to knock on (no bus, no socket listening,
// or only transports other than Unix sockets): the D-Bus library then fails or connects quickly.
bool sessionBusAnswers(std::chrono::milliseconds limit);

// Points this process's session bus address at a socket that does not exist, so that the
// toolkit, which reaches for the bus on its own, fails at once instead of waiting on a silent one.
void forgetSessionBus();

}  // namespace orvane::platform
