// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string_view>

namespace orvane::platform {

// Whether an X11 display answers at DISPLAY, asked before Qt starts: Qt's xcb platform aborts
// the process when it finds none. When none answers it says so on `err`, in one line.
bool x11DisplayAnswers(std::string_view program, std::ostream& err);

}  // namespace orvane::platform
