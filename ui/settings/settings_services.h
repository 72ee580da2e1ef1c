// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace orvane {

namespace platform {
class Autostart;
class Icons;
class Opening;
class UrlParser;
}  // namespace platform

// What the settings window reads and calls besides the store; all owned by the shell and
// outliving the window.
struct SettingsServices {
    platform::Opening& opening;       // the names of desktop entries, the default browser
    const platform::UrlParser& urls;  // the website rule and how items are named
    const platform::Icons& icons;     // the icons of the group editor's items
    // Whether the window keeper may move other applications' windows, asked afresh at every
    // call, and the request for that permission. The shell passes its keeper's.
    std::function<bool()> trusted;
    std::function<void()> requestPermission;
    // Starting Orvane at login; the appearance card offers the switch when it is given.
    platform::Autostart* autostart = nullptr;
    // False under a Wayland session, where no permission lets any program move other
    // applications' windows: the card then says so instead of offering the request.
    bool permissionPossible = true;
};

}  // namespace orvane
