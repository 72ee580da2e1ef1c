// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace orvane::style {

// What every window of Orvane and Pivlo starts from: the Fusion style and the dark scheme, tinted
// violet. Windows with a scheme of their own set it over this.
void useProgramLook(QApplication& app);

}  // namespace orvane::style
