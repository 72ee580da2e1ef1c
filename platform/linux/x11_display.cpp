// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace orvane::platform {

// Opens a throwaway connection and asks for its error state. xcb_connect() returns a connection
// object even when it fails, so the error check decides, and xcb_disconnect() has to free the
// object either way. An empty DISPLAY is treated like an unset one.
bool x11DisplayAnswers(std::string_view program, std::ostream& err) {
    const char* display = std::getenv("DISPLAY");
    std::string problem;
    if (display == nullptr || display[0] == '\0') {
        problem = "DISPLAY is not set";
    } else {
        xcb_connection_t* connection = xcb_connect(display, nullptr);
        const bool answered = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        if (answered)
            return true;
        problem = "none answers at DISPLAY=" + std::string(display);
    }
    err << program << ": needs an X11 display, and " << problem
        << " (in Orvane's source tree, `make run` starts a private one)\n";
    return false;
}

}  // namespace orvane::platform
