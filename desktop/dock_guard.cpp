// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dock_guard.h"

namespace orvane {

// Takes the session lock, then lets a fresh dock session undo what the ended run left, which works
// because restore() goes by the marker.
GuardOutcome closeLeftSession(platform::SessionLock& lock, platform::Settings& settings,
                              DockBackend& backend) {
    if (!lock.tryTake())
        return GuardOutcome::anotherRun;
    if (settings.boolean(DockSession::marker) != true)
        return GuardOutcome::closedCleanly;
    DockSession(settings, backend).restore();
    return GuardOutcome::restored;
}

}  // namespace orvane
