// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/colors.h"

#include <algorithm>

#include "features/themes.h"

namespace orvane {

// Turns theme records and the fixed colours into the QColor and QPalette values used for painting.
// The conversions from ThemeRGB rely on the themes functions and end in one clamping step.
// schemePalette() builds a whole palette from a light or dark flag, an accent and an optional
// window colour, while primary(), secondary() and focusRing() read their colours back out of such
// a palette, so they need no access to the store.
QColor ink() {
    return style::qColor(inkRGB);
}
QColor violet() {
    return style::qColor(violetRGB);
}

namespace style {

QColor namedColor(NamedColor name, bool lightScheme) {
    struct Pair {
        QRgb light;
        QRgb dark;
    };
    // Indexed by the enumerator's value, so the rows must keep the order of NamedColor: orange is
    // 3 and takes the fourth row.
    static constexpr Pair table[] = {
        {qRgb(175, 82, 222), qRgb(191, 90, 242)},  // purple
        {qRgb(88, 86, 214), qRgb(94, 92, 230)},    // indigo
        {qRgb(52, 199, 89), qRgb(48, 209, 88)},    // green
        {qRgb(255, 149, 0), qRgb(255, 159, 10)},   // orange
        {qRgb(255, 204, 0), qRgb(255, 214, 10)},   // yellow
    };
    const Pair& pair = table[static_cast<int>(name)];
    return QColor::fromRgb(lightScheme ? pair.light : pair.dark);
}

QColor qColor(const themes::Srgb& srgb) {
    // A red of 1.2 is drawn as 1 and one of -0.1 as 0; alpha is limited in the same way.
    const auto channel = [](double value) {
        return static_cast<float>(std::clamp(value, 0.0, 1.0));
    };
    return QColor::fromRgbF(channel(srgb.red), channel(srgb.green), channel(srgb.blue),
                            channel(srgb.alpha));
}

QColor qColor(const ThemeRGB& rgb) {
    return qColor(themes::color(rgb));
}

// The alpha is replaced, not multiplied: a colour at 0.5 asked for 0.3 ends at 0.3, not 0.15.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

bool isLight(const ThemeRGB& rgb) {
    return themes::light(rgb);
}

QColor textColor(const ThemeRGB& rgb) {
    return qColor(themes::text(rgb));
}

QPalette schemePalette(bool light, const ThemeRGB& accent, const QColor& window) {
    const QColor tint = qColor(accent);
    const QColor text = light ? QColor(Qt::black) : QColor(Qt::white);
    const QColor background =
        window.isValid() ? window : (light ? QColor(246, 246, 248) : QColor(30, 30, 34));
    // The fourth number is an alpha out of 255: 20 is about 8 % white, so on dark a field lightens
    // what lies under it instead of covering it.
    const QColor base = light ? QColor(Qt::white) : QColor(255, 255, 255, 20);
    const QColor button = light ? QColor(0, 0, 0, 14) : QColor(255, 255, 255, 26);

    QPalette palette;
    // The three groups differ only under Disabled, where the text and the highlight drop to 0.3.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor shown = disabled ? withAlpha(text, 0.3) : text;
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::WindowText, shown);
        palette.setColor(group, QPalette::Text, shown);
        palette.setColor(group, QPalette::ButtonText, shown);
        palette.setColor(group, QPalette::BrightText, light ? Qt::white : Qt::black);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, button);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::PlaceholderText, withAlpha(text, 0.3));
        palette.setColor(group, QPalette::ToolTipBase, background);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::Highlight, disabled ? withAlpha(tint, 0.3) : tint);
        // Chosen against the accent rather than the scheme, because this text lies on the
        // highlight: a pale accent gets black text even in a dark window.
        palette.setColor(group, QPalette::HighlightedText, textColor(accent));
        palette.setColor(group, QPalette::Link, tint);
        palette.setColor(group, QPalette::LinkVisited, tint);
        palette.setColor(group, QPalette::Light,
                         light ? QColor(Qt::white) : QColor(255, 255, 255, 40));
        palette.setColor(group, QPalette::Midlight, withAlpha(text, 0.08));
        palette.setColor(group, QPalette::Mid, withAlpha(text, 0.2));
        palette.setColor(group, QPalette::Dark, withAlpha(text, 0.35));
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0, light ? 50 : 120));
    }
    return palette;
}

// Reads the palette's current group, so the palette of a disabled widget gives the dimmed text
// here.
QColor primary(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

QColor secondary(const QPalette& palette) {
    const QColor text = primary(palette);
    // The desktop's secondary label colour: about half of the primary one, a bit more on dark.
    return withAlpha(text, text.lightnessF() > 0.5 ? 0.55 : 0.5);
}

// Names the Active group, so the ring keeps its full tint whatever group the palette is currently
// in.
QColor focusRing(const QPalette& palette) {
    return withAlpha(palette.color(QPalette::Active, QPalette::Highlight), 0.7);
}

}  // namespace style
}  // namespace orvane
