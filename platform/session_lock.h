// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane::platform {

// The right to touch the dock session: the two keys in the settings file and the dock's own
// setting. Orvane holds it for its whole run, and the dock guard takes it only once that run has
// ended, so a guard putting the dock back and a new Orvane entering its session never interleave.
class SessionLock {
  public:
    virtual ~SessionLock() = default;

    // Takes the lock unless another process holds it; true when it is ours, also when it already
    // was.
    virtual bool tryTake() = 0;
};

}  // namespace orvane::platform
