// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane::platform {

// Says why a start goes no further: the text on standard error, and in a small alert with one
// "OK" button for a user who started the program from a menu, where no terminal shows it.
// Needs the QApplication; returns once the alert is dismissed.
void explainRefusal(const char* title, const char* text);

}  // namespace orvane::platform
