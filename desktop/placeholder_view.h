#pragma once

#include <QString>

class QWidget;

namespace orvane {

// A plain view for a window whose screen is not built yet: the window's name on the dark
// background, so the shell's windows can be opened, kept and closed meanwhile.
QWidget* placeholderView(const QString& name);

}  // namespace orvane
