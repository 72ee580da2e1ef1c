// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/font_preload.h"

#include <fontconfig/fontconfig.h>

namespace orvane::platform {

// Runs FcInit on a thread of its own; the destructor joins it, as destroying a joinable
// std::thread ends the program.
FontConfigPreload::FontConfigPreload() : loader_([] { FcInit(); }) {}

FontConfigPreload::~FontConfigPreload() {
    wait();
}

void FontConfigPreload::wait() {
    if (loader_.joinable())
        loader_.join();
}

}  // namespace orvane::platform
