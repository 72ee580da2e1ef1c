// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace orvane::platform {

// Loads fontconfig's configuration and font caches on a thread of its own, so that the work,
// about as long as the toolkit's own start, happens while the toolkit connects to the display and
// the bus rather than at the first text. The toolkit's first use of fontconfig then finds it
// loaded; fontconfig settles two loads that race on one winner, so correctness never depends on
// the wait. Start it first thing; wait() before the first font is asked for, so that the two do
// not load it twice.
class FontConfigPreload {
  public:
    FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;
    ~FontConfigPreload();

    void wait();

  private:
    std::thread loader_;
};

}  // namespace orvane::platform
