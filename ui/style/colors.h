// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

#include "core/records.h"
#include "features/themes.h"

namespace orvane {

// The two fixed colours of the look, shared by every screen.
inline constexpr ThemeRGB inkRGB{0.08, 0.055, 0.15};
inline constexpr ThemeRGB violetRGB{0.71, 0.51, 1.0};

QColor ink();
QColor violet();

namespace style {

// The toolkit's named colours. Dark and light schemes differ slightly, as on the desktop the look
// was drawn for; screens on a fixed dark background ask for the dark variant.
enum class NamedColor { purple, indigo, green, orange, yellow };

QColor namedColor(NamedColor name, bool lightScheme = false);

// The sRGB colour of a theme record at full opacity; channels outside 0…1 are clamped only here,
// when drawn, never in the stored value.
QColor qColor(const ThemeRGB& rgb);
QColor qColor(const themes::Srgb& srgb);

QColor withAlpha(QColor color, double alpha);

// The theme record's derived values as drawn: whether it needs dark text, and that text colour
// (black on a light colour, white otherwise).
bool isLight(const ThemeRGB& rgb);
QColor textColor(const ThemeRGB& rgb);

// A window's colour scheme as a palette: the primary colour is the window text, controls are
// tinted with the accent. Every style element reads its primary colour from its palette, so one
// palette set on a window (or on a popup's body) recolours all of them.
QPalette schemePalette(bool light, const ThemeRGB& tint, const QColor& window = QColor());

QColor primary(const QPalette& palette);
// The keyboard focus ring of every control: 2 points of the tint, a little transparent.
QColor focusRing(const QPalette& palette);
inline constexpr double focusRingWidth = 2;
// Dimmed text: the primary colour at the secondary opacity.
QColor secondary(const QPalette& palette);

}  // namespace style
}  // namespace orvane
