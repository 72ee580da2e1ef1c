// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace orvane::bar {

// The bar's own fixed colours: it does not follow the user's themes, only its popups do.
inline QColor accent() {
    return QColor::fromRgbF(0.44f, 0.77f, 0.97f);
}
inline QColor background(double opacity) {
    return QColor::fromRgbF(0.085f, 0.102f, 0.13f, static_cast<float>(opacity));
}
inline constexpr double borderOpacity = 0.28;  // of the bar's opacity
inline constexpr double separatorOpacity = 0.17;

inline constexpr int thickness = 54;  // the panel across its edge, whatever the icon size
inline constexpr int face = 44;       // the square frame of the bar's buttons
inline constexpr int endPadding = 8;  // at both ends of the long axis
inline constexpr int rowSpacing = 8;
inline constexpr int columnSpacing = 6;
inline constexpr int stripHeight = 48;  // the scrolling strip's bound across a row
inline constexpr int stripWidth = 46;   // and across a column
inline constexpr int stripPadding = 2;  // at both ends of the strip's axis

inline constexpr double symbolScale = 0.72;  // of the icon size, for the bar's symbols
inline constexpr double menuSymbolScale = 0.88;
inline constexpr double petScale = 0.86;

}  // namespace orvane::bar
