// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/symbols.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ui_style/pictures.h"
#include "ui/style/colors.h"
#include "ui/style/symbol_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using testing_support::render;
using testing_support::writePicture;

// Every symbol name the views draw, as they spell it.
const std::vector<std::string> viewSymbols = {
    "app.fill",
    "battery.75percent",
    "bell.badge.fill",
    "bell.fill",
    "checkmark.circle.fill",
    "circle",
    "dice.fill",
    "exclamationmark.triangle.fill",
    "folder.fill",
    "heart.fill",
    "magnifyingglass",
    "minus.circle",
    "pawprint",
    "power",
    "safari.fill",
    "slider.horizontal.3",
    "square.grid.2x2.fill",
    "star.fill",
    "terminal.fill",
    "trash",
};

// Checks viewSymbols and the symbol table against each other: each name must be known, map to a
// glyph of its own that the font holds, and the two must be equally long.
TEST(Symbols, EveryNameTheViewsUseHasItsOwnGlyphInTheFont) {
    ASSERT_TRUE(style::symbolFontAvailable()) << "fonts-material-design-icons-iconfont is missing";
    const QFontMetrics metrics(style::symbolFont(20));
    std::vector<char16_t> seen;
    for (const std::string& name : viewSymbols) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(style::knownSymbol(name));
        const char16_t glyph = style::symbolCodepoint(name);
        // An unknown name also yields the neutral glyph, so a view symbol mapped to it could not
        // be told from a missing one.
        EXPECT_NE(glyph, style::neutralGlyph);
        EXPECT_TRUE(metrics.inFontUcs4(glyph))
            << "the font has no glyph " << std::hex << int(glyph);
        // Counted before the push_back below; the other way round, each glyph would find itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), glyph), 0) << "two names share one glyph";
        seen.push_back(glyph);
    }
    // Since each view name was found above, an equal count leaves no room for a table entry that
    // no view draws. A symbol added to the table has to be added to viewSymbols too.
    EXPECT_EQ(style::symbolTable().size(), viewSymbols.size());
}

TEST(Symbols, UnknownNamesDrawTheNeutralGlyph) {
    const QFontMetrics metrics(style::symbolFont(20));
    EXPECT_TRUE(metrics.inFontUcs4(style::neutralGlyph));
    // Near misses show that the lookup is exact: a capital letter, a trailing space or a missing
    // ".fill" makes a name unknown.
    for (const char* name : {"", "gearshape.fill", "Folder.fill", "folder.fill ", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(style::knownSymbol(name));
        EXPECT_EQ(style::symbolCodepoint(name), style::neutralGlyph);
        EXPECT_EQ(style::symbolText(name), QString(QChar(style::neutralGlyph)));
    }
}

TEST(Symbols, LabelDrawsTheGlyphInItsColourCentredInItsFrame) {
    // 32 * 0.72 is 23.04, the size behind the width of about 23 expected at the end.
    SymbolLabel label("dice.fill", 32 * 0.72);
    label.setFrame({44, 44});
    label.setColor(QColor(0, 200, 255));
    label.resize(label.sizeHint());
    EXPECT_EQ(label.sizeHint(), QSize(44, 44));
    const QImage image = render(label);
    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Skips the background and the antialiased edges, whose partly transparent pixels need
            // not hold the exact colour.
            if (colour.alpha() < 250)
                continue;
            inked |= QRect(x, y, 1, 1);
            EXPECT_EQ(colour.rgb(), QColor(0, 200, 255).rgb());
        }
    }
    ASSERT_FALSE(inked.isEmpty()) << "nothing drawn";
    // The image is in device pixels and the frame in logical ones, hence the division. QRectF
    // keeps the centre exact: ink over columns 11 to 32 centres on 22, where the integer QRect
    // would give 21.
    const QPointF centre = QRectF(inked).center() / image.devicePixelRatio();
    EXPECT_NEAR(centre.x(), 22, 1.5);
    EXPECT_NEAR(centre.y(), 22, 1.5);
    // About the size a 23-point system symbol has.
    EXPECT_NEAR(inked.width() / image.devicePixelRatio(), 23, 3);
}

// The package also installs WOFF and WOFF2 copies, which fontconfig lists beside the TrueType
// file; FreeType inflates a WOFF2 face into memory where it maps a TrueType one.
TEST(Symbols, GlyphsDrawFromTheMappedTrueTypeFile) {
    ASSERT_TRUE(QFile::exists(QString::fromLatin1(style::symbolFontPath)));
    EXPECT_TRUE(style::symbolsDrawable());
    SymbolLabel label("star.fill", 20);
    label.resize(label.sizeHint());
    // Drawing comes before the maps are read, so that the face is loaded by then.
    render(label);
    std::ifstream maps("/proc/self/maps");
    // Read to the end of the stream, because files under /proc report no useful size. The kernel
    // lists each mapped file by its resolved path, so symbolFontPath has to be spelled that way to
    // be found.
    const std::string mapped{std::istreambuf_iterator<char>(maps), {}};
    EXPECT_NE(mapped.find(style::symbolFontPath), std::string::npos)
        << "the symbols are drawn from another face of the family";
}

// The status item's icon: every size it lists is the symbol drawn at that size, in its colour,
// the same pixels a pixmap painted by drawSymbol holds.
TEST(Symbols, SymbolIconDrawsEachListedSizeAsDrawSymbolDoes) {
    const QColor colour(0, 200, 255);
    const QIcon icon = style::symbolIcon("safari.fill", colour, {16, 22, 48});
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {22, 22}, {48, 48}}));
    for (const int side : {16, 22, 48}) {
        SCOPED_TRACE(side);
        QPixmap expected(side, side);
        // A new pixmap's pixels are uninitialised; without the fill the comparison would read
        // leftovers.
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        style::drawSymbol(painter, expected.rect(), "safari.fill", side * 0.72, colour);
        // The painter must let go of the pixmap before its pixels are read.
        painter.end();
        // The ratio of 1.0 keeps the result at side pixels on a scaled screen. Both images take
        // one format because QImage counts images of different formats as unequal.
        const QImage drawn = icon.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(drawn.size(), QSize(side, side));
        EXPECT_EQ(drawn, expected.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixelColor(x, y).alpha() == 255) {
                    ++inked;
                    EXPECT_EQ(drawn.pixelColor(x, y).rgb(), colour.rgb());
                }
        // Two blank images would also compare equal, so a minimum of solid pixels is required: 32
        // of 256 at 16, 60 of 484 at 22, 288 of 2304 at 48.
        EXPECT_GT(inked, side * side / 8) << "the symbol fills a good part of its square";
    }
}

TEST(Symbols, EmojiLabelAlwaysDrawsInTheColourEmojiFamily) {
    ASSERT_TRUE(style::emojiFontAvailable()) << "fonts-noto-color-emoji is missing";
    EmojiLabel label(QStringLiteral("🐭"), 32 * 0.86);
    // The first family is the one requested; QFontInfo below tells which one was really matched,
    // so a substitute font fails there.
    EXPECT_EQ(label.font().families().value(0), QLatin1String(style::emojiFamily));
    EXPECT_EQ(QFontInfo(label.font()).family(), QLatin1String(style::emojiFamily));
    // 32 * 0.86 is 27.52, rounded to whole pixels.
    EXPECT_EQ(label.font().pixelSize(), 28);
    label.resize(label.sizeHint());
    const QImage image = render(label);
    // Colour, not the black outline a text font would give: some pixel is clearly saturated.
    bool coloured = false;
    // Black, white and grey have a saturation of 0, so a single opaque pixel above 80 is proof
    // enough and ends both loops.
    for (int y = 0; y < image.height() && !coloured; ++y)
        for (int x = 0; x < image.width() && !coloured; ++x)
            coloured =
                image.pixelColor(x, y).alpha() > 200 && image.pixelColor(x, y).hsvSaturation() > 80;
    EXPECT_TRUE(coloured);
}

// Lays out a sheet for people to look at; the test itself checks only that the picture was
// written.
TEST(Symbols, PictureOfTheSymbolSheet) {
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette palette = style::schemePalette(false, themes::defaultAccent, QColor(22, 26, 33));
    sheet.setPalette(palette);
    auto* grid = new QGridLayout(&sheet);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    std::vector<std::string> names = viewSymbols;
    // An unknown name puts the neutral glyph on the sheet as well.
    names.push_back("no.such.symbol");
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Ten names to a column, each taking two grid columns, symbol then caption: name 13 lands
        // in row 3, column 2, and the extra name, 20, in row 0, column 4.
        const int row = static_cast<int>(i % 10), column = static_cast<int>(i / 10) * 2;
        auto* symbol = new SymbolLabel(names[i], 20);
        symbol->setFrame({30, 30});
        grid->addWidget(symbol, row, column);
        auto* name = new QLabel(QString::fromStdString(names[i]));
        name->setFont(style::font(style::TextStyle::caption));
        grid->addWidget(name, row, column + 1);
    }
    auto* emoji = new QHBoxLayout;
    for (const char* text : {"🐭", "🎲", "🪙", "🌐", "🐱", "🦊", "🐉"})
        emoji->addWidget(new EmojiLabel(QString::fromUtf8(text), 26));
    // Row 10 lies just below the ten rows of names. Adding the layout to the grid also hands its
    // labels to the sheet, which deletes them.
    grid->addLayout(emoji, 10, 0, 1, 4);
    sheet.adjustSize();
    EXPECT_TRUE(writePicture(render(sheet), QStringLiteral("style-symbols")));
}

}  // namespace
}  // namespace orvane
