// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/typography.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace orvane::style {
namespace {

// Turns a text style into a size and weight through one switch, read by both the size query and
// the style fonts, so the two agree. Fonts start as a copy of the application font, then take
// their size and weight. The design functions change a copy of a finished font and leave its size
// and weight alone.
struct StyleFace {
    double points;
    QFont::Weight weight;
};

StyleFace face(TextStyle style) {
    switch (style) {
        case TextStyle::largeTitle:
            return {26, QFont::Normal};
        case TextStyle::title:
            return {22, QFont::Normal};
        case TextStyle::title2:
            return {17, QFont::Normal};
        case TextStyle::title3:
            return {15, QFont::Normal};
        case TextStyle::headline:
            return {13, QFont::Bold};
        case TextStyle::body:
            return {13, QFont::Normal};
        case TextStyle::callout:
            return {12, QFont::Normal};
        case TextStyle::subheadline:
            return {11, QFont::Normal};
        case TextStyle::footnote:
            return {10, QFont::Normal};
        case TextStyle::caption:
            return {10, QFont::Normal};
        case TextStyle::caption2:
            return {10, QFont::Medium};
    }
    // Reached only by a value outside the enumerators; it gets the same face as body.
    return {13, QFont::Normal};
}

}  // namespace

double pointSize(TextStyle style) {
    return face(style).points;
}

QFont systemFont(double points, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    // Rounds to whole pixels, halves away from zero: 12.5 gives 13. The floor of 1 matters because
    // Qt rejects a pixel size of zero, which 0.4 would round to.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont font(TextStyle style) {
    const StyleFace f = face(style);
    return systemFont(f.points, f.weight);
}

QFont font(TextStyle style, QFont::Weight weight) {
    return systemFont(face(style).points, weight);
}

QFont rounded(QFont font) {
    constexpr const char* candidates[] = {"SF Pro Rounded",    "Nunito",    "Varela Round",
                                          "M PLUS Rounded 1c", "Comfortaa", "Quicksand"};
    const QStringList families = QFontDatabase::families();
    for (const char* candidate : candidates) {
        const QString family = QString::fromLatin1(candidate);
        if (families.contains(family)) {
            // The array order sets the preference, as the first installed match ends the loop. The
            // font's former family stays second, for glyphs the rounded one lacks.
            font.setFamilies({family, font.family()});
            break;
        }
    }
    return font;
}

QFont monospaced(QFont font) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({fixed.family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QFont monospacedDigits(QFont font) {
    font.setKerning(false);
    return font;
}

}  // namespace orvane::style
