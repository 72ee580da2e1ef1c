// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace orvane::style {

// A control on a scrolling page takes the wheel only once it has keyboard focus (clicked or
// tabbed to); until then the wheel goes on to the page, so scrolling past the control never
// changes it. The wheel itself no longer gives the control focus.
void wheelOnlyWithFocus(QWidget& control);

}  // namespace orvane::style
