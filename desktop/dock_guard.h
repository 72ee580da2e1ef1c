// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dock_session.h"
#include "platform/session_lock.h"
#include "platform/settings.h"

namespace orvane {

// What the dock guard found once the Orvane run it watched had ended.
enum class GuardOutcome {
    closedCleanly,  // the run quit and put the dock back itself: the marker is gone
    restored,       // the run died with its session open: the dock is put back now
    anotherRun,     // a newer Orvane holds the session lock: its quit or its guard takes over
};

// The dock guard's work after the watched run has ended, which is when its lock went free.
// Taking the session lock first is what makes this safe beside a new Orvane that starts at the
// same moment: Orvane enters its session only while holding the lock, so either the new run
// enters after the dock is back (and records the real original), or it got the lock first and
// finds the marker still set (and keeps the original that the dead run recorded, as after any
// crash). The session itself decides what to write, exactly as a later run's quit would.
GuardOutcome closeLeftSession(platform::SessionLock& lock, platform::Settings& settings,
                              DockBackend& backend);

}  // namespace orvane
