// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace orvane::style {

// The toolkit's text styles, at the sizes of the desktop the look was drawn for. Sizes are in
// points, which on this toolkit are device-independent pixels: fonts are set by pixel size so
// that a 13-point label is 13 pixels tall at scale 1 whatever the screen's DPI setting says.
enum class TextStyle {
    largeTitle,   // 26
    title,        // 22
    title2,       // 17
    title3,       // 15
    headline,     // 13 bold
    body,         // 13
    callout,      // 12
    subheadline,  // 11
    footnote,     // 10
    caption,      // 10
    caption2,     // 10 medium
};

double pointSize(TextStyle style);

// The system font: the desktop's application font family, at a size in points.
QFont systemFont(double points, QFont::Weight weight = QFont::Normal);

// A text style in the system font; a weight other than the style's own replaces it.
QFont font(TextStyle style);
QFont font(TextStyle style, QFont::Weight weight);

// The designs. Rounded: the first rounded family installed, else the system family (no rounded
// face ships with most desktops). Monospaced: the desktop's fixed-width family.
QFont rounded(QFont font);
QFont monospaced(QFont font);

// Digits of equal width, so a counting figure does not jiggle. The system families this runs on
// draw tabular digits by default, and Qt 6.4 cannot ask for the "tnum" feature, so this keeps
// the family and only turns off kerning between the digits.
QFont monospacedDigits(QFont font);

}  // namespace orvane::style
