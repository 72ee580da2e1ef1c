// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "core/records.h"

namespace orvane {

class OrvaneStore;

// Colour themes and bar preferences. Readers apply the default and the limits on every read;
// writers store limited values and save even when nothing changed.
namespace themes {

// A colour as the toolkit draws it: sRGB components and opacity, 0 to 1.
struct Srgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const Srgb&, const Srgb&) = default;
};

inline constexpr ThemeRGB defaultPopup{0.10, 0.14, 0.20};
inline constexpr ThemeRGB defaultPanel{0.08, 0.055, 0.15};
inline constexpr ThemeRGB defaultAccent{0.71, 0.51, 1.0};

inline constexpr double defaultIconSize = 32;
inline constexpr double minIconSize = 18;
inline constexpr double maxIconSize = 42;
inline constexpr double defaultBarOpacity = 0.97;

// The colour with full opacity.
Srgb color(const ThemeRGB& rgb);

// Whether the colour is light enough to need dark text: relative luminance above 0.179.
bool light(const ThemeRGB& rgb);

// Black on a light colour, white otherwise.
Srgb text(const ThemeRGB& rgb);

// The theme colour of a toolkit colour, opacity dropped. Features stay toolkit-free, so the
// caller converts first (a QColor through toRgb()) and passes nothing for a colour that has no
// sRGB form (an invalid QColor); nothing then comes back and nothing is stored.
std::optional<ThemeRGB> from(const std::optional<Srgb>& converted);

ThemeRGB popupTheme(const OrvaneState& state);
ThemeRGB panelTheme(const OrvaneState& state);
ThemeRGB accentTheme(const OrvaneState& state);
double iconSize(const OrvaneState& state);
double barOpacity(const OrvaneState& state);
bool windowGuard(const OrvaneState& state);

// The limits the readers and writers apply.
double limitedIconSize(double points);
double limitedBarOpacity(double fraction);

void setPopupTheme(OrvaneStore& store, const ThemeRGB& rgb);
void setPanelTheme(OrvaneStore& store, const ThemeRGB& rgb);
void setAccentTheme(OrvaneStore& store, const ThemeRGB& rgb);

// Back to the three default colours; the bar preferences stay.
void resetTheme(OrvaneStore& store);

void setIconSize(OrvaneStore& store, double points);
void setBarOpacity(OrvaneStore& store, double fraction);
void setWindowGuard(OrvaneStore& store, bool on);
void battery(OrvaneStore& store, bool on);

// Stored as given; the shell, the keeper and the taskbar decide what an unknown edge means.
void edge(OrvaneStore& store, std::string name);

}  // namespace themes
}  // namespace orvane
