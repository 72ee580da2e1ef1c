// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvane {

class OrvaneStore;

namespace platform {
class Applications;
class Icons;
class Opening;
class UrlParser;
}  // namespace platform

// What the bar asks of the shell: its windows and the way out. The shell implements it; the bar
// knows nothing else of the shell.
class BarActions {
  public:
    virtual ~BarActions() = default;

    virtual void openLauncher() = 0;
    virtual void openSettings() = 0;
    virtual void openPivloSignal() = 0;
    virtual void openCommandCenter() = 0;
    // Restores the desktop's dock, then quits through the normal quit path.
    virtual void restoreAndQuit() = 0;
};

// Small files of answers that can be worked out again, kept between runs: a missing or damaged
// one is worked out anew. Either call may be empty, for no such files.
struct ClockFormsCache {
    std::function<std::optional<std::string>(const std::string& name)> read;
    std::function<void(const std::string& name, const std::string& bytes)> write;
};

// Everything the bar reads and calls, all owned by the shell and outliving the bar.
struct BarServices {
    OrvaneStore& store;
    BarActions& actions;
    platform::Opening& opening;            // opening items, default pins, entry names
    const platform::UrlParser& urls;       // telling websites from paths
    platform::Applications& applications;  // activating running apps, their window icons
    const platform::Icons& icons;
    // The battery text as the bar shows it ("75%"), read afresh at every call; nothing when the
    // computer has no readable battery. The shell passes Battery::status over its power source.
    std::function<std::optional<std::string>()> battery;
    // Where the clock keeps ICU's answer for the locale.
    ClockFormsCache clockForms;
};

}  // namespace orvane
