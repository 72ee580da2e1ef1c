// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/autostart.h"
#include "platform/files.h"

namespace orvane::platform {

// Start at login through the XDG autostart rules: app.orvane.Orvane.desktop in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart), which takes precedence over an entry of
// the same name in the system's folders ($XDG_CONFIG_DIRS, /etc/xdg, each with /autostart).
//
// The entry runs this very program by its absolute path (the running executable's), not a
// name looked up on PATH: an install under any prefix, or a build, starts at login as it was
// started now, and the session's PATH at login does not matter. TryExec names the same file, so
// a session skips the entry quietly once that program is gone.
//
// Enabled: the entry that applies is found and neither hidden (Hidden=true) nor switched off
// (X-GNOME-Autostart-enabled=false); an entry that does not parse counts as off, as sessions
// skip it. Disabling removes the user's entry, or, while a system entry exists, replaces it with
// one that says Hidden=true, the rules' way to override it.
class XdgAutostart final : public Autostart {
  public:
    static constexpr const char* entryName = "app.orvane.Orvane.desktop";

    struct Places {
        std::filesystem::path configHome;               // the user's autostart folder's parent
        std::vector<std::filesystem::path> configDirs;  // the system's, most important first
        std::string program;                            // an absolute path
    };

    XdgAutostart(Files& files, Places places);

    // $XDG_CONFIG_HOME (else ~/.config), $XDG_CONFIG_DIRS (else /etc/xdg; relative entries are
    // ignored, as the rules ask) and the running executable.
    static Places placesFromEnvironment();

    bool enabled() const override;
    void setEnabled(bool on) override;

    std::filesystem::path userEntry() const;

    // The entry's text for a program path.
    static std::string entryText(const std::string& program);
    // What turns the system's entry off.
    static std::string hiddenEntryText();

  private:
    Files& files_;
    Places places_;
};

}  // namespace orvane::platform
