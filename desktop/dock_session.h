// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/processes.h"
#include "platform/settings.h"

namespace orvane {

// The desktop's own dock panel, as the dock session sees it. Each desktop has its own backend
// (dock_backends.h); all of them speak the session's texts.
class DockBackend {
  public:
    virtual ~DockBackend() = default;

    // The auto-hide setting: status 0 with "1" (the dock hides), "0" (it stays) or another text
    // that names a native value; a non-zero status when there is nothing to read (no such
    // setting, no dock panel, the tool failed or was not found).
    virtual platform::ProcessOutcome read() = 0;

    // Each answers the tool's status, 0 for success.
    virtual int hide() = 0;
    // value is "false" (auto-hide off) or a text read() gave.
    virtual int writeBack(const std::string& value) = 0;
    // Removes the setting, so the desktop's default applies again.
    virtual int remove() = 0;

    // Makes the dock take up a changed setting; nothing where it applies by itself.
    virtual void restart() = 0;
};

// Hides the desktop's dock for the length of the run and puts the setting back at quit. What it
// was before is kept in the settings file, so that a run that died without quitting is repaired
// by the next run's quit: the marker stays set and the first original stays recorded.
class DockSession {
  public:
    static constexpr const char* originalKey = "Orvane.originalDockAutoHide";
    static constexpr const char* marker = "Orvane.dockSessionActive";
    static constexpr const char* missing = "missing";

    DockSession(platform::Settings& settings, DockBackend& backend)
        : settings_(settings), backend_(backend) {}

    void enter();
    // Safe to call any number of times; only the first after an enter (or after a run that
    // died) does anything.
    void restore();

    bool managed() const { return managed_; }

  private:
    platform::Settings& settings_;
    DockBackend& backend_;
    bool managed_ = false;
};

}  // namespace orvane
