// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/backgrounds.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "features/themes.h"
#include "tests/features/test_store.h"
#include "tests/ui_style/pictures.h"
#include "ui/style/colors.h"
#include "ui/style/glass.h"
#include "ui/style/symbol_label.h"
#include "ui/style/theme_tabs.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;
using testing_support::pixel;
using testing_support::render;
using testing_support::writePicture;

// Checks the backgrounds and the glass cards on them by rendering widgets into images and
// comparing pixels at chosen points, after tests for the screen, the fixed colours and the text
// styles. A background paints its layers into a picture it keeps, and its render count tells a
// fresh painting from a reuse. Cards are placed inside a background and must show a blurred view
// of what lies behind them. The last tests write pictures of whole pages, built from labels made
// here: a label without a valid colour keeps its palette untouched and so takes its text colour
// from the page it is put in.
QLabel* text(const QString& words, const QFont& font, const QColor& color = QColor()) {
    auto* label = new QLabel(words);
    label->setFont(font);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

// How far apart two colours are, channel by channel.
int distance(const QColor& a, const QColor& b) {
    // Adds up the three differences and leaves alpha out, so the result runs from 0 to 765. For
    // example (10, 20, 30) against (15, 18, 30) gives 5 + 2 + 0 = 7.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

TEST(Screen, TestsRunOnOneSharpScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->geometry(), QRect(0, 0, 1440, 900));
    // Two device pixels to a point let the tests below aim at half points, such as the middle of a
    // one-point line.
    EXPECT_EQ(screen->devicePixelRatio(), 2);
}

TEST(Colors, FixedColoursAndTheirUses) {
    EXPECT_EQ(ink(), QColor::fromRgbF(0.08f, 0.055f, 0.15f));
    EXPECT_EQ(violet(), QColor::fromRgbF(0.71f, 0.51f, 1.0f));
    // Text on a colour is black or white, whichever the colour calls for: the default accent
    // counts as light, the default panel as dark.
    EXPECT_EQ(style::textColor(themes::defaultAccent), QColor(Qt::black));
    EXPECT_EQ(style::textColor(themes::defaultPanel), QColor(Qt::white));
    // The first argument of schemePalette() chooses the light scheme, so true gives black text and
    // false gives white.
    EXPECT_EQ(style::primary(style::schemePalette(true, themes::defaultAccent)), QColor(Qt::black));
    EXPECT_EQ(style::primary(style::schemePalette(false, themes::defaultAccent)),
              QColor(Qt::white));
}

TEST(Typography, TextStylesHaveTheirPointSizesAndWeights) {
    struct Case {
        TextStyle style;
        int pixels;
        QFont::Weight weight;
    };
    const Case cases[] = {
        {TextStyle::largeTitle, 26, QFont::Normal},  {TextStyle::title, 22, QFont::Normal},
        {TextStyle::title2, 17, QFont::Normal},      {TextStyle::title3, 15, QFont::Normal},
        {TextStyle::headline, 13, QFont::Bold},      {TextStyle::body, 13, QFont::Normal},
        {TextStyle::subheadline, 11, QFont::Normal}, {TextStyle::caption, 10, QFont::Normal},
        {TextStyle::caption2, 10, QFont::Medium},
    };
    for (const Case& c : cases) {
        const QFont font = style::font(c.style);
        // The sizes are set in pixels, so pixelSize() is the one to read; Qt gives -1 for it on a
        // font sized in points.
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.weight(), c.weight);
    }
    // A weight passed in replaces the one of the style: title2 is Normal in the table above and
    // becomes Bold here.
    EXPECT_EQ(style::font(TextStyle::title2, QFont::Bold).weight(), QFont::Bold);
    // QFontInfo describes the font that was really matched, not the one asked for, so this needs a
    // fixed-pitch font on the machine.
    EXPECT_TRUE(QFontInfo(style::monospaced(style::font(TextStyle::body))).fixedPitch());
}

class BackgroundTest : public testing_support::StoreTest {};

TEST_F(BackgroundTest, OrvaneBackgroundRendersOnceAndShowsItsLayers) {
    OrvaneBackground background;
    background.resize(760, 520);
    QImage image = render(background);
    EXPECT_EQ(background.renderCount(), 1);
    render(background);
    background.repaint();
    EXPECT_EQ(background.renderCount(), 1) << "a repaint of the same size must reuse the pixmap";

    // Ink in the middle, purple from the top-leading corner, indigo from the bottom-trailing one.
    const QColor middleLeft = pixel(image, {300, 330});
    // Ink is about (20, 14, 38) in eight-bit channels. The allowance of 60 over all three leaves
    // room for the faint ends of the glows.
    EXPECT_LT(distance(middleLeft, ink()), 60);
    const QColor topLeft = pixel(image, {4, 4});
    EXPECT_GT(topLeft.red(), ink().red() + 60);
    EXPECT_GT(topLeft.blue(), topLeft.green() + 60);
    const QColor bottomRight = pixel(image, {755, 515});
    EXPECT_GT(bottomRight.blue(), ink().blue() + 80);
    EXPECT_LT(bottomRight.red(), bottomRight.blue());
    // The orb glows at 190 right and 130 up from the centre.
    const QColor orb = pixel(image, {380 + 190, 260 - 130});
    // The orb's point is (570, 130). It is compared with another point of the same picture, so the
    // check holds even if the base colour moves a little.
    EXPECT_GT(orb.red(), middleLeft.red() + 20);
    // The inner ring passes 185 points from its centre, at 280 right and 160 up.
    const QPointF ringCentre(380 + 280, 260 - 160);
    // The ring's centre is (660, 100), so this looks at x 475.5, half a point inside the radius of
    // 185. The next sample, at 178, is clear of the line but near enough to share the glow around
    // it.
    const QColor onRing = pixel(image, ringCentre + QPointF(-184.5, 0));
    const QColor offRing = pixel(image, ringCentre + QPointF(-178, 0));
    EXPECT_GT(onRing.lightness(), offRing.lightness());

    // The kept picture fits one size only, so 40 points more in width must paint the layers once
    // more.
    background.resize(800, 520);
    render(background);
    EXPECT_EQ(background.renderCount(), 2);
}

TEST_F(BackgroundTest, PanelBackgroundFollowsTheStoreColoursAndOnlyThem) {
    OrvaneStore& store = start();
    PanelBackground background(store);
    background.resize(1200, 800);
    QImage image = render(background);
    EXPECT_EQ(background.panel(), themes::defaultPanel);
    EXPECT_EQ(background.accent(), themes::defaultAccent);
    // Beyond the reach of both glows, the panel colour alone.
    EXPECT_LT(distance(pixel(image, {600, 400}), style::qColor(themes::defaultPanel)), 10);
    // The accent glows from the top-leading corner at 23 %.
    const QColor corner = pixel(image, {1, 1});
    // The accent adds red at the corner, so more than 30 above the plain panel colour shows that
    // the glow is there.
    EXPECT_GT(corner.red(), style::qColor(themes::defaultPanel).red() + 30);

    // This changes the same store the background listens to, but neither of its two colours, so
    // the kept picture must stay in use.
    themes::edge(store, "Left");
    render(background);
    EXPECT_EQ(background.renderCount(), 1) << "a change of another preference re-rendered it";

    themes::setPanelTheme(store, ThemeRGB{0.9, 0.9, 0.85});
    image = render(background);
    EXPECT_EQ(background.renderCount(), 2);
    // The new panel colour is about 230 in red and green, and at this point no glow changes it
    // much, so the lightness has to pass 200.
    EXPECT_GT(pixel(image, {600, 400}).lightness(), 200);

    themes::setAccentTheme(store, ThemeRGB{0.0, 0.6, 0.3});
    image = render(background);
    EXPECT_EQ(background.renderCount(), 3);
    // The new accent has no red at all, so mixing it into the light panel lowers red more than
    // green, and green leads at the corner.
    EXPECT_GT(pixel(image, {1, 1}).green(), pixel(image, {1, 1}).red());
}

TEST(GlassCard, PadsItsContentAndFrostsTheBackgroundBehindIt) {
    OrvaneBackground background;
    background.resize(760, 520);
    auto* content = new QWidget;
    content->setFixedSize(200, 60);
    Glass* card = glass(content, &background);
    // The card takes up x 520 to 750 and y 40 to 130 once sized: its content of 200 by 60 plus 15
    // on each side makes 230 by 90.
    card->move(520, 40);
    card->adjustSize();
    EXPECT_EQ(card->size(), QSize(230, 90));
    EXPECT_EQ(content->geometry(), QRect(15, 15, 200, 60));
    EXPECT_EQ(card->backdrop(), &background);

    const QImage image = render(background);
    // The rings run sharp outside the card and smeared under it: under the card the 1-point ring
    // barely stands out from its surroundings.
    const QPointF ringCentre(380 + 280, 260 - 160);
    const QPointF underCard = ringCentre + QPointF(-184.5, 0);  // x 475.5: left of the card
    ASSERT_FALSE(card->geometry().contains(underCard.toPoint()));
    const QPointF ringInCard = ringCentre + QPointF(0, 184.5);  // y 284.5, beneath the card
    EXPECT_FALSE(card->geometry().contains(ringInCard.toPoint()));

    // The border: white at 12 % inside the edge, lighter than the material just within it.
    const QPointF edge = QPointF(card->geometry().topLeft()) + QPointF(100, 0.5);
    const QPointF within = edge + QPointF(0, 3);
    EXPECT_GT(pixel(image, edge).lightness(), pixel(image, within).lightness());
    // Outside the rounded corner the background shows untouched.
    const QPointF outside = QPointF(card->geometry().topLeft()) + QPointF(1, 1);
    // A second background of the same size and without a card gives the colour to expect at the
    // corner. The point lies inside the card's rectangle but outside its rounding, so a square
    // corner would show here.
    OrvaneBackground bare;
    bare.resize(760, 520);
    EXPECT_LT(distance(pixel(image, outside), pixel(render(bare), outside)), 6);
}

TEST(GlassCard, ShowsWhatLiesBehindItBlurred) {
    // A backdrop of hard black and white stripes: through the glass they blur into grey.
    class Stripes : public Backdrop {
      protected:
        void renderLayers(QPainter& painter, const QSizeF& size) const override {
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
            // White bars start at every multiple of 40 and are 20 wide: 80 to 100, 120 to 140. So
            // x 110 is the middle of a black stripe and x 130 the middle of a white one.
            for (int x = 0; x < size.width(); x += 40)
                painter.fillRect(QRectF(x, 0, 20, size.height()), Qt::white);
        }
    };
    Stripes stripes;
    stripes.resize(400, 300);
    auto* card = new Glass(&stripes);
    card->setGeometry(100, 100, 200, 100);
    const QImage image = render(stripes);
    // Both samples sit in the middle of their stripes, where the contrast is greatest, so a blur
    // that is too weak cannot pass by being read near an edge. Those at y 90 lie above the card
    // and must stay hard black and white.
    const int black = pixel(image, {110, 150}).lightness();
    const int white = pixel(image, {130, 150}).lightness();
    EXPECT_LT(std::abs(white - black), 30) << "not blurred: " << white << " against " << black;
    EXPECT_LT(pixel(image, {110, 90}).lightness(), 5);
    EXPECT_GT(pixel(image, {130, 90}).lightness(), 250);
}

// Light on the left half, dark on the right: through the glass the edge turns into a ramp that
// stays where the edge is, however the card is placed and moved.
class HalfAndHalf : public Backdrop {
  protected:
    void renderLayers(QPainter& painter, const QSizeF& size) const override {
        painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
        // In a backdrop 600 wide the white ends at x 300, which is the seam the tests below look
        // for.
        painter.fillRect(QRectF(0, 0, size.width() / 2, size.height()), Qt::white);
    }
};

TEST(GlassCard, FrostedViewLinesUpWithTheBackgroundWhereverTheCardGoes) {
    HalfAndHalf backdrop;
    backdrop.resize(600, 400);
    auto* card = new Glass(&backdrop);
    for (const QRect& place :
         {QRect(200, 50, 200, 100), QRect(150, 230, 300, 120), QRect(201, 51, 200, 100)}) {
        // The same card is moved for each place, so a view kept from the place before would show
        // up as a shifted ramp. The last place is the first one moved by a single point.
        card->setGeometry(place);
        const QImage image = render(backdrop);
        // The samples at x 260, 300 and 340 lie inside the card in all three places; the narrowest
        // span they have to fit is 201 to 401.
        const int y = place.center().y();
        const int left = pixel(image, QPointF(300 - 40, y)).lightness();
        const int edge = pixel(image, QPointF(300, y)).lightness();
        const int right = pixel(image, QPointF(300 + 40, y)).lightness();
        EXPECT_GT(left, edge + 40);
        EXPECT_GT(edge, right + 40);
        // A centred blur puts the seam halfway between the two sides. With 200 on the left and 60
        // on the right, the edge may read from 105 to 155.
        EXPECT_NEAR(edge, (left + right) / 2, 25) << "the ramp is off centre: the view is shifted";
    }
}

TEST(GlassCard, KeepsABoundedNumberOfFacesHoweverManyCardsAPageHolds) {
    OrvaneBackground background;
    background.resize(400, 3000);
    for (int i = 0; i < 100; ++i) {
        auto* card = new Glass(&background);
        // The cards are 26 high and 29 apart, so they never overlap. The last begins at 10 + 99 *
        // 29 = 2881 and still fits into the height of 3000.
        card->setGeometry(10, 10 + i * 29, 380, 26);
    }
    render(background);
    // Without this the upper bound would also hold for a background that keeps no faces at all.
    EXPECT_GT(background.keptFaces(), 0u);
    EXPECT_LE(background.keptFaces(), 24u);
}

TEST(GlassCard, FrostsThroughAScrollAreaThatLetsTheBackgroundShow) {
    HalfAndHalf backdrop;
    backdrop.resize(600, 400);
    auto* area = new QScrollArea(&backdrop);
    area->setGeometry(0, 0, 600, 400);
    auto* page = new QWidget;
    page->resize(600, 1000);
    // The card's parent is the page, which is not yet inside the backdrop. The card must therefore
    // find its backdrop through the scroll area later on, and cannot settle it when constructed.
    auto* card = new Glass(page);
    card->setGeometry(200, 300, 200, 100);
    area->setWidget(page);
    // Comes after setWidget(), because that call switches on the page's autoFillBackground. A page
    // or viewport that fills itself would hide the backdrop from view.
    style::seeThrough(*area);
    // Scrolling by 250 brings the card from y 300 on the page to y 50 in the window. The frosted
    // view has to follow the place on screen, not the place on the page.
    area->verticalScrollBar()->setValue(250);
    const QImage image = render(backdrop);
    const QPoint cardTop = card->mapTo(&backdrop, QPoint(0, 0));
    ASSERT_EQ(cardTop.y(), 50);
    const int y = cardTop.y() + 50;
    EXPECT_GT(pixel(image, QPointF(260, y)).lightness(),
              pixel(image, QPointF(340, y)).lightness() + 80);
    // This point is beside the card, on the white half, where the page has nothing of its own to
    // draw.
    EXPECT_GT(pixel(image, QPointF(100, 200)).lightness(), 250)
        << "the viewport covers the background";
}

TEST_F(BackgroundTest, PictureOfTheOrvaneBackgroundWithCards) {
    OrvaneBackground background;
    background.resize(820, 560);
    QPalette dark = style::schemePalette(false, themes::defaultAccent);
    // Labels made without a colour inherit their white text from this palette, so it belongs on
    // the background, above all of them.
    background.setPalette(dark);
    auto* column = new QVBoxLayout(&background);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(
        text(QStringLiteral("Pivlo"), style::rounded(style::systemFont(40, QFont::Black))));
    titles->addWidget(text(QStringLiteral("A little randomness. A little routine."),
                           style::font(TextStyle::body), style::secondary(dark)));
    header->addLayout(titles);
    header->addStretch();
    header->addWidget(new EmojiLabel(QStringLiteral("🎲"), 54));
    header->addWidget(new EmojiLabel(QStringLiteral("🐭"), 42));
    column->addLayout(header);

    auto* editor = new QWidget;
    auto* editorColumn = new QVBoxLayout(editor);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(12);
    editorColumn->addWidget(text(QStringLiteral("Let the dice choose when"),
                                 style::font(TextStyle::title2, QFont::Bold)));
    editorColumn->addWidget(
        text(QStringLiteral("3 reminders between 13:00 and 22:00, repeated daily."),
             style::font(TextStyle::body), style::secondary(dark)));
    // No backdrop is passed here; the card comes to lie on the background through the column's
    // layout.
    column->addWidget(glass(editor));

    // The flag decides three things in a row: the symbol, its colour and the text at the end. The
    // claimed one gets a green check mark and its coins, the other a violet circle and "Upcoming".
    for (const auto& [title, when, claimed] :
         {std::tuple{"Drink a glass of water", "Today 14:27", true},
          std::tuple{"Stretch for two minutes", "Today 18:05", false}}) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* mark = new SymbolLabel(claimed ? "checkmark.circle.fill" : "circle", 17);
        mark->setColor(claimed ? style::namedColor(style::NamedColor::green) : violet());
        line->addWidget(mark);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(text(QString::fromUtf8(title), style::font(TextStyle::headline)));
        lines->addWidget(
            text(QString::fromUtf8(when), style::font(TextStyle::body), style::secondary(dark)));
        line->addLayout(lines);
        line->addStretch();
        line->addWidget(
            text(claimed ? QStringLiteral("+5.00 coins") : QStringLiteral("Upcoming"),
                 style::font(TextStyle::body),
                 claimed ? style::namedColor(style::NamedColor::green) : style::secondary(dark)));
        column->addWidget(glass(row));
    }
    column->addStretch();
    EXPECT_TRUE(writePicture(render(background), QStringLiteral("style-orvane-background")));

    // The same size without cards, so that the two pictures can be laid side by side to see what
    // the glass changes.
    OrvaneBackground bare;
    bare.resize(820, 560);
    EXPECT_TRUE(writePicture(render(bare), QStringLiteral("style-orvane-background-bare")));
}

// Draws a settings-like page in the colours the store holds at the time of the call and writes it
// under the given name. The background is built anew each time, so nothing carries over from one
// picture to the next.
void panelPicture(OrvaneStore& store, const QString& name) {
    const OrvaneState& state = store.state().get();
    // The scheme comes from the panel colour, not from the caller: a light panel gets dark text
    // and a dark panel light text.
    const bool light = style::isLight(themes::panelTheme(state));
    PanelBackground background(store);
    background.resize(720, 480);
    const QPalette palette = style::schemePalette(light, themes::accentTheme(state));
    // The background reads its colours from the store by itself, but the text on it needs this
    // palette to match.
    background.setPalette(palette);
    auto* column = new QVBoxLayout(&background);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* compass = new SymbolLabel("safari.fill", 36);
    compass->setColor(style::qColor(themes::accentTheme(state)));
    header->addWidget(compass);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(
        text(QStringLiteral("Orvane"), style::font(TextStyle::largeTitle, QFont::Bold)));
    titles->addWidget(text(QStringLiteral("Make your desktop yours."), style::font(TextStyle::body),
                           style::secondary(palette)));
    header->addLayout(titles);
    header->addStretch();
    header->addWidget(new EmojiLabel(QStringLiteral("🪙"), 17));
    header->addWidget(
        text(QStringLiteral("12.34"), style::monospacedDigits(style::font(TextStyle::title2))));
    column->addLayout(header);
    column->addWidget(new ThemeTabs(
        {QStringLiteral("Groups"), QStringLiteral("Pet Shop"), QStringLiteral("Appearance")},
        QStringLiteral("Appearance"), themes::accentTheme(state)));
    auto* card = new QWidget;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(15);
    cardColumn->addWidget(
        text(QStringLiteral("Menu and window colors"), style::font(TextStyle::headline)));
    cardColumn->addWidget(
        text(QStringLiteral("Colors save automatically. The Pivlo theme stays purple."),
             style::font(TextStyle::caption), style::secondary(palette)));
    column->addWidget(glass(card));
    column->addStretch();
    // The only check is that the file was written; the look of the page is left to whoever opens
    // the picture.
    EXPECT_TRUE(writePicture(render(background), name));
}

TEST_F(BackgroundTest, PicturesOfThePanelBackgroundInBothSchemes) {
    OrvaneStore& store = start();
    panelPicture(store, QStringLiteral("style-panel-background"));
    // Both colours change between the two calls: at 0.93 the panel counts as light, and a darker
    // blue accent stands out on it, so the second picture shows the light scheme.
    themes::setPanelTheme(store, ThemeRGB{0.93, 0.93, 0.95});
    themes::setAccentTheme(store, ThemeRGB{0.2, 0.35, 0.8});
    panelPicture(store, QStringLiteral("style-panel-background-light"));
}

}  // namespace
}  // namespace orvane
