// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

namespace orvane::platform {

// Marks a top-level window as the desktop's dock: dock window type, on all desktops, above
// others, skipped by taskbars and pagers. The window manager then never gives it focus and keeps
// it over normal windows. No strut is set: the window keeper keeps windows clear of the bar, and
// a strut would shrink the screen's available area under the bar's own feet.
//
// Qt writes its own window type whenever it creates the native window, so call this again after
// every re-creation (QEvent::WinIdChange). Does nothing off X11.
void makeDockWindow(QWindow& window);

}  // namespace orvane::platform
