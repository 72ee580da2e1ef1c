// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "desktop/placement.h"
#include "desktop/rect.h"
#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "platform/window_control.h"

namespace orvane {

// Keeps the focused window of the frontmost application clear of the bar: a repeating tick reads
// that one window (never a list of windows) and moves it, shrinking it first when it must, into
// the part of the screen that the bar leaves free.
//
// Left alone: while a mouse button is down (the correction follows the release), applications
// without an ordinary window, this program, the desktop shell's own clients, and windows that
// are not standard, minimised or full screen.
class WindowKeeper {
  public:
    struct Services {
        platform::Timers& timers;
        platform::Clock& clock;
        platform::Input& input;
        platform::Applications& applications;
        platform::WindowControl& windows;
    };

    // Answers nothing when there is no screen or no bar to keep clear.
    using Provider = std::function<std::optional<BarArea>()>;

    static constexpr double interval = 0.45;
    static constexpr double retryAfter = 3.0;  // seconds before the same attempt is made again

    WindowKeeper(Services services, std::int64_t ownProcessId);

    bool trusted() const { return services_.windows.trusted(); }
    void requestPermission() { services_.windows.requestPermission(); }

    // Starts ticking with the provider, replacing any earlier timer.
    void start(Provider provider);
    void stop();
    bool running() const { return timer_ != nullptr; }

    // One correction attempt for the focused window; screen and bar as the provider gives them.
    // True when the verdict (nothing to correct, or a window left alone) follows from the
    // windows' state alone, so that it stands until that state or the bar changes.
    bool repair(const Rect& screen, const Rect& bar);

    // Desktop IDs of the shell's own clients, which are never touched.
    static bool excluded(std::string_view desktopId);

  private:
    // What a standing verdict was reached with.
    struct Seen {
        BarArea area;
        std::uint64_t applications = 0;
        std::uint64_t windows = 0;
        friend bool operator==(const Seen&, const Seen&) = default;
    };

    void tick();

    Services services_;
    std::int64_t ownProcessId_;
    Provider provider_;
    std::unique_ptr<platform::Timer> timer_;
    std::int64_t lastPid_ = 0;
    Rect lastRect_ = nullRect();
    Rect lastBar_ = nullRect();
    double lastRepair_;  // uptime seconds of the last attempt
    std::optional<Seen> standing_;
};

}  // namespace orvane
