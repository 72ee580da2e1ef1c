// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <span>
#include <string_view>

namespace orvane::style {

inline constexpr const char* symbolFamily = "Material Icons";
inline constexpr const char* emojiFamily = "Noto Color Emoji";

// Where Debian's fonts-material-design-icons-iconfont puts the font.
inline constexpr const char* symbolFontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// One system symbol name and the Material Icons glyph drawn for it.
struct SymbolGlyph {
    std::string_view name;      // as the views name it, "dice.fill"
    char16_t codepoint;         // in the font's private-use area
    std::string_view material;  // the glyph's own name, for the reader
};

// Every symbol the views use.
std::span<const SymbolGlyph> symbolTable();

// The glyph drawn for a name the table does not know: a plain dot, which says "something" without
// pretending to be a particular icon.
inline constexpr char16_t neutralGlyph = 0xe061;  // fiber_manual_record

bool knownSymbol(std::string_view name);
char16_t symbolCodepoint(std::string_view name);
QString symbolText(std::string_view name);

// Makes sure the symbol font can be drawn: adds it from its system path when the font database
// does not list the family yet. Returns whether symbols draw as glyphs; when not, SymbolLabel
// draws a neutral dot of its own instead of an empty box. Call once at start, after the
// application object exists.
bool loadSymbolFont();
bool symbolFontAvailable();
// Whether symbols draw as glyphs: what loadSymbolFont found, or else the font database's answer,
// asked once. Unlike asking the matched font, it loads no font engine, so a symbol's first
// load waits for its first paint.
bool symbolsDrawable();
bool emojiFontAvailable();

// The font that draws a symbol at the size a system symbol of that point size would have: the
// Material glyphs fill about 20 of their 24 units, so the font is set a fifth larger.
QFont symbolFont(double points);

// Emoji always draw in the colour emoji family, in a label of their own: Qt 6.4 would otherwise
// take the black outlines of the text font.
QFont emojiFont(double points);

}  // namespace orvane::style
