#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::platform {

// Whether an X11 display answers at DISPLAY, asked before Qt starts: Qt's xcb platform aborts
// the process when it finds none. Nothing when one answers, else the one line to tell the user.
std::optional<std::string> missingX11Display(std::string_view program);

}  // namespace orvane::platform
