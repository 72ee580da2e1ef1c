// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/themes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/store.h"

namespace orvane::themes {
namespace {

// Reads and writes the theme colours and bar preferences held in OrvaneState, and picks a readable
// text colour for a background. Readers take the state directly and fill an unset field with its
// default; setters go through change(), which edits a copy and saves it whole. This function
// undoes the sRGB transfer curve, since luminance must be summed from linear channels.
double linear(double channel) {
    return channel > 0.04045 ? std::pow((channel + 0.055) / 1.055, 2.4) : channel / 12.92;
}

template <class Change>
void change(OrvaneStore& store, Change&& apply) {
    // The edit works on a copy, so the store sees nothing until save(), and fields that apply
    // leaves alone go back as they were read.
    OrvaneState copy = store.state().get();
    std::forward<Change>(apply)(copy);
    store.save(std::move(copy));
}

}  // namespace

Srgb color(const ThemeRGB& rgb) {
    return {rgb.red, rgb.green, rgb.blue, 1};
}

bool light(const ThemeRGB& rgb) {
    const double luminance =
        0.2126 * linear(rgb.red) + 0.7152 * linear(rgb.green) + 0.0722 * linear(rgb.blue);
    // Around 0.179 black and white text have equal contrast, about 4.6 to 1. The default accent
    // comes to about 0.33 and gets black text; the default panel, about 0.006, gets white.
    return luminance > 0.179;
}

Srgb text(const ThemeRGB& rgb) {
    return light(rgb) ? Srgb{0, 0, 0, 1} : Srgb{1, 1, 1, 1};
}

std::optional<ThemeRGB> from(const std::optional<Srgb>& converted) {
    if (!converted)
        return std::nullopt;
    return ThemeRGB{converted->red, converted->green, converted->blue};
}

ThemeRGB popupTheme(const OrvaneState& state) {
    return state.popupColor.value_or(defaultPopup);
}

ThemeRGB panelTheme(const OrvaneState& state) {
    return state.panelColor.value_or(defaultPanel);
}

ThemeRGB accentTheme(const OrvaneState& state) {
    return state.panelAccent.value_or(defaultAccent);
}

double limitedIconSize(double points) {
    // Clamps to 18 through 42: 10 becomes 18 and 50 becomes 42.
    return std::min(std::max(points, minIconSize), maxIconSize);
}

double limitedBarOpacity(double fraction) {
    return std::min(std::max(fraction, 0.0), 1.0);
}

double iconSize(const OrvaneState& state) {
    // The limit is applied after the default, so a stored size outside the range is corrected on
    // reading too.
    return limitedIconSize(state.iconSize.value_or(defaultIconSize));
}

double barOpacity(const OrvaneState& state) {
    return limitedBarOpacity(state.barOpacity.value_or(defaultBarOpacity));
}

bool windowGuard(const OrvaneState& state) {
    return state.windowGuard.value_or(true);
}

void setPopupTheme(OrvaneStore& store, const ThemeRGB& rgb) {
    change(store, [&](OrvaneState& state) { state.popupColor = rgb; });
}

void setPanelTheme(OrvaneStore& store, const ThemeRGB& rgb) {
    change(store, [&](OrvaneState& state) { state.panelColor = rgb; });
}

void setAccentTheme(OrvaneStore& store, const ThemeRGB& rgb) {
    change(store, [&](OrvaneState& state) { state.panelAccent = rgb; });
}

void resetTheme(OrvaneStore& store) {
    change(store, [](OrvaneState& state) {
        // Clearing the fields, rather than storing the defaults, lets the readers follow the
        // default constants; all three go in one save.
        state.popupColor.reset();
        state.panelColor.reset();
        state.panelAccent.reset();
    });
}

void setIconSize(OrvaneStore& store, double points) {
    change(store, [&](OrvaneState& state) { state.iconSize = limitedIconSize(points); });
}

void setBarOpacity(OrvaneStore& store, double fraction) {
    change(store, [&](OrvaneState& state) { state.barOpacity = limitedBarOpacity(fraction); });
}

void setWindowGuard(OrvaneStore& store, bool on) {
    change(store, [&](OrvaneState& state) { state.windowGuard = on; });
}

void battery(OrvaneStore& store, bool on) {
    change(store, [&](OrvaneState& state) { state.showBattery = on; });
}

void edge(OrvaneStore& store, std::string name) {
    change(store, [&](OrvaneState& state) { state.edge = std::move(name); });
}

}  // namespace orvane::themes
