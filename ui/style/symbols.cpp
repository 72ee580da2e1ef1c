// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/symbols.h"

#include <QFile>
#include <QFontDatabase>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace orvane::style {
namespace {

// Sorted by name for the lookup. Codepoints from the package's codepoint list (scss/_variables).
constexpr std::array table = {
    SymbolGlyph{"app.fill", 0xeb36, "square"},
    SymbolGlyph{"battery.75percent", 0xebd4, "battery_5_bar"},
    SymbolGlyph{"bell.badge.fill", 0xe7f7, "notifications_active"},
    SymbolGlyph{"bell.fill", 0xe7f4, "notifications"},
    SymbolGlyph{"checkmark.circle.fill", 0xe86c, "check_circle"},
    SymbolGlyph{"circle", 0xe836, "radio_button_unchecked"},
    SymbolGlyph{"dice.fill", 0xeb40, "casino"},
    SymbolGlyph{"exclamationmark.triangle.fill", 0xe002, "warning"},
    SymbolGlyph{"folder.fill", 0xe2c7, "folder"},
    SymbolGlyph{"heart.fill", 0xe87d, "favorite"},
    SymbolGlyph{"magnifyingglass", 0xe8b6, "search"},
    SymbolGlyph{"minus.circle", 0xe15d, "remove_circle_outline"},
    SymbolGlyph{"pawprint", 0xe91d, "pets"},
    SymbolGlyph{"power", 0xe8ac, "power_settings_new"},
    SymbolGlyph{"safari.fill", 0xe87a, "explore"},
    SymbolGlyph{"slider.horizontal.3", 0xe429, "tune"},
    SymbolGlyph{"square.grid.2x2.fill", 0xe9b0, "grid_view"},
    SymbolGlyph{"star.fill", 0xe838, "star"},
    SymbolGlyph{"terminal.fill", 0xeb8e, "terminal"},
    SymbolGlyph{"trash", 0xe92e, "delete_outline"},
};

static_assert(std::is_sorted(table.begin(), table.end(),
                             [](const SymbolGlyph& a, const SymbolGlyph& b) {
                                 return a.name < b.name;
                             }));

const SymbolGlyph* find(std::string_view name) {
    const auto it = std::lower_bound(
        table.begin(), table.end(), name,
        [](const SymbolGlyph& entry, std::string_view key) { return entry.name < key; });
    return it != table.end() && it->name == name ? &*it : nullptr;
}

}  // namespace

std::span<const SymbolGlyph> symbolTable() {
    return table;
}

bool knownSymbol(std::string_view name) {
    return find(name) != nullptr;
}

char16_t symbolCodepoint(std::string_view name) {
    const SymbolGlyph* entry = find(name);
    return entry ? entry->codepoint : neutralGlyph;
}

QString symbolText(std::string_view name) {
    return QString(QChar(symbolCodepoint(name)));
}

bool symbolFontAvailable() {
    return QFontDatabase::families().contains(QString::fromLatin1(symbolFamily));
}

bool emojiFontAvailable() {
    return QFontDatabase::families().contains(QString::fromLatin1(emojiFamily));
}

namespace {

std::optional<bool>& knownDrawable() {
    static std::optional<bool> known;
    return known;
}

}  // namespace

bool loadSymbolFont() {
    // The font database lists every face fontconfig knows, the package's WOFF2 and WOFF copies
    // among them, and the face registered last draws the family. FreeType inflates a WOFF2 face
    // into memory at every load, where it maps a TrueType file: the TrueType file is registered
    // last, also when the family is listed already.
    bool available = symbolFontAvailable();
    const QString path = QString::fromLatin1(symbolFontPath);
    if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
        available = available || symbolFontAvailable();
    knownDrawable() = available;
    return available;
}

bool symbolsDrawable() {
    auto& known = knownDrawable();
    if (!known)
        known = symbolFontAvailable();
    return *known;
}

QFont symbolFont(double points) {
    QFont font(QString::fromLatin1(symbolFamily));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 1.2))));
    // A private-use codepoint must never be drawn from another family's tofu.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont emojiFont(double points) {
    QFont font(QString::fromLatin1(emojiFamily));
    font.setFamilies({QString::fromLatin1(emojiFamily)});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
    return font;
}

}  // namespace orvane::style
