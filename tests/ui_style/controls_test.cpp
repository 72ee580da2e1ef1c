// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "features/themes.h"
#include "tests/ui_style/pictures.h"
#include "ui/style/backgrounds.h"
#include "ui/style/colors.h"
#include "ui/style/menu_row.h"
#include "ui/style/theme_tabs.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using testing_support::pixel;
using testing_support::render;
using testing_support::writePicture;

// Checks the tab strip and the menu row by driving them directly and reading back their state,
// geometry and drawn pixels. No window is shown: a test gives the widget a size, then clicks it,
// sends it an event or renders it to an image. Clicks on tabs are followed through the signal that
// reports a new selection, and clicks on rows through a counter in the row's action. Colour checks
// sample single points or scan an area for its darkest and lightest pixel.
const QStringList settingsTabs = {QStringLiteral("Groups"), QStringLiteral("Pet Shop"),
                                  QStringLiteral("Appearance")};

// The darkest and lightest pixel inside an area of a picture.
std::pair<int, int> lightnessRange(const QImage& image, const QRect& area) {
    // The range starts inside out, so the first pixel sets both ends. An empty area returns {255,
    // 0}, which fails a check for dark text as well as one for light text.
    int darkest = 255, lightest = 0;
    const qreal scale = image.devicePixelRatio();
    // The area comes in widget coordinates and is scaled to image pixels: at scale 2, a 10 × 10
    // area at (5, 5) covers pixels 10 to 29 each way. QRect's right and bottom are the last pixels
    // inside, hence the <= in the loops.
    const QRect pixels(area.topLeft() * scale, area.size() * scale);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const int l = image.pixelColor(x, y).lightness();
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    }
    return {darkest, lightest};
}

TEST(ThemeTabs, ClickSelectsAndTellsTheOwnerOnce) {
    ThemeTabs tabs(settingsTabs, QStringLiteral("Groups"), themes::defaultAccent);
    tabs.resize(600, tabs.sizeHint().height());
    QSignalSpy changes(&tabs, &ThemeTabs::selectedChanged);
    QTest::mouseClick(tabs.tab(2), Qt::LeftButton);
    EXPECT_EQ(tabs.selected(), QStringLiteral("Appearance"));
    // Fatal on failure, because the next line reads the first recorded signal and needs it to
    // exist.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("Appearance"));
    EXPECT_TRUE(tabs.tab(2)->isChecked());
    EXPECT_FALSE(tabs.tab(0)->isChecked());

    QTest::mouseClick(tabs.tab(2), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1) << "clicking the selected tab changes nothing";
    EXPECT_TRUE(tabs.tab(2)->isChecked()) << "a click never unselects";

    // The owner's side of the binding.
    tabs.setSelected(QStringLiteral("Pet Shop"));
    EXPECT_TRUE(tabs.tab(1)->isChecked());
    EXPECT_FALSE(tabs.tab(2)->isChecked());
    // The spy's count runs on through the test: one from the click, one from setSelected. A
    // selection made by the owner is signalled too, but repeating the same one is not.
    EXPECT_EQ(changes.count(), 2);
    tabs.setSelected(QStringLiteral("Pet Shop"));
    EXPECT_EQ(changes.count(), 2);

    // A selection that names no tab leaves every tab plain.
    tabs.setSelected(QStringLiteral("appearance"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tabs.tab(i)->isChecked());
}

TEST(ThemeTabs, SelectedTabCarriesTheSelectedTraitForAccessibility) {
    ThemeTabs tabs(settingsTabs, QStringLiteral("Pet Shop"), themes::defaultAccent);
    // Qt keeps these interfaces in its own cache, so the test must not delete them.
    QAccessibleInterface* selected = QAccessible::queryAccessibleInterface(tabs.tab(1));
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(tabs.tab(0));
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(selected->state().checked);
    EXPECT_FALSE(plain->state().checked);
    EXPECT_EQ(selected->text(QAccessible::Name), QStringLiteral("Pet Shop"));
}

TEST(ThemeTabs, EqualShareOfTheRowWithItsPaddingAndSpacing) {
    ThemeTabs tabs(settingsTabs, QStringLiteral("Groups"), themes::defaultAccent);
    // 604 less the two outer margins of 4 leaves 596, and less two gaps of 3 leaves 590 for three
    // tabs. That does not divide evenly, so the widths may differ by one. The last tab ends at 4 +
    // 596 = 600.
    tabs.resize(604, tabs.sizeHint().height());
    // The strip is never shown, so its layout has to be run by hand before the tabs' geometry can
    // be read.
    tabs.layout()->activate();
    const QFontMetrics metrics(style::systemFont(13, QFont::DemiBold));
    EXPECT_EQ(tabs.height(), metrics.height() + 2 * 8 + 2 * 4);
    EXPECT_EQ(tabs.tab(0)->geometry().topLeft(), QPoint(4, 4));
    EXPECT_EQ(tabs.tab(1)->x() - (tabs.tab(0)->x() + tabs.tab(0)->width()), 3);
    EXPECT_EQ(tabs.tab(2)->x() + tabs.tab(2)->width(), 600);
    EXPECT_NEAR(tabs.tab(0)->width(), tabs.tab(2)->width(), 1);
    EXPECT_NEAR(tabs.tab(1)->width(), tabs.tab(2)->width(), 1);
    EXPECT_EQ(tabs.tab(0)->font().pixelSize(), 13);
    EXPECT_EQ(tabs.tab(0)->font().weight(), QFont::DemiBold);
}

TEST(ThemeTabs, SelectedTextIsBlackOnALightAccentAndWhiteOnADarkOne) {
    struct Case {
        ThemeRGB accent;
        bool blackText;
    };
    for (const Case& c :
         {Case{themes::defaultAccent, true}, Case{ThemeRGB{0.2, 0.1, 0.5}, false}}) {
        PanelBackground background(themes::defaultPanel, c.accent);
        background.setPalette(style::schemePalette(false, c.accent));
        auto* tabs = new ThemeTabs(settingsTabs, QStringLiteral("Groups"), c.accent, &background);
        tabs->setGeometry(0, 0, 600, tabs->sizeHint().height());
        background.resize(600, tabs->height());
        const QImage image = render(background);
        // Drawn in from the tab's edges, so that what lies around the tab does not count towards
        // the range.
        const QRect selected = tabs->tab(0)->geometry().adjusted(6, 4, -6, -4);
        const auto [darkest, lightest] = lightnessRange(image, selected);
        // Only the end of the range that the text alone can reach is checked. The dark accent has
        // a lightness of about (0.5 + 0.1) / 2 × 255 = 77, so a pixel above 220 must belong to
        // white text.
        if (c.blackText)
            EXPECT_LT(darkest, 40);
        else
            EXPECT_GT(lightest, 220);
        // The fill is the accent itself.
        EXPECT_EQ(pixel(image, QPointF(tabs->tab(0)->geometry().topLeft()) + QPointF(10, 3)).rgb(),
                  style::qColor(c.accent).rgb());
        // The plain tabs' text is the primary colour, white in this dark scheme.
        EXPECT_GT(lightnessRange(image, tabs->tab(1)->geometry()).second, 220);
    }
}

TEST(ThemeTabs, AccentChangeRecoloursTheSelectedTab) {
    ThemeTabs tabs(settingsTabs, QStringLiteral("Groups"), themes::defaultAccent);
    tabs.resize(600, tabs.sizeHint().height());
    tabs.setAccent(ThemeRGB{0.0, 0.5, 0.2});
    const QImage image = render(tabs);
    // Three points down is still within the 8 points of padding above the text, so the sample hits
    // the fill and not a letter.
    EXPECT_EQ(pixel(image, QPointF(tabs.tab(0)->geometry().topLeft()) + QPointF(10, 3)).rgb(),
              style::qColor(ThemeRGB{0.0, 0.5, 0.2}).rgb());
}

class MenuRowTest : public ::testing::Test {
  protected:
    // Sends the event straight to the widget without moving a pointer. sendEvent returns after the
    // widget has handled it, so the state can be checked on the next line.
    static void hover(QWidget& widget, bool in) {
        if (in) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(&widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&widget, &leave);
        }
    }
};

TEST_F(MenuRowTest, TitleStartsAtThePaddingWithoutAnIconAndAfterTheSlotWithOne) {
    MenuRow plain(QStringLiteral("Work"), std::nullopt, [] {});
    MenuRow iconic(QStringLiteral("Search apps…"), "magnifyingglass", [] {});
    EXPECT_EQ(plain.titleLeft(), 10);
    EXPECT_EQ(iconic.titleLeft(), 10 + 20 + 10);
    // A row is as tall as its text line, but at least 17, plus 16 of padding. Having an icon must
    // not make it taller.
    const int line = std::max(QFontMetrics(style::font(style::TextStyle::body)).height(), 17);
    EXPECT_EQ(plain.sizeHint().height(), line + 16);
    EXPECT_EQ(iconic.sizeHint().height(), plain.sizeHint().height());
    EXPECT_EQ(plain.sizeHint().width(),
              10 + QFontMetrics(plain.font()).horizontalAdvance(QStringLiteral("Work")) + 8 + 10);
    EXPECT_EQ(plain.accessibleName(), QStringLiteral("Work"));
}

TEST_F(MenuRowTest, HoverLightsTheWholeRowAndLeavingPutsItOut) {
    MenuRow row(QStringLiteral("Feed Mouse"), "heart.fill", [] {});
    row.setPalette(style::schemePalette(false, themes::defaultAccent));
    row.resize(230, row.sizeHint().height());
    EXPECT_FALSE(row.hovered());
    // Far to the right of the short title, so only the row's background is sampled. The picture
    // starts out transparent, which makes alpha 0 mean that nothing was painted there.
    const QPointF blank(200, row.height() / 2.0);
    EXPECT_EQ(pixel(render(row), blank).alpha(), 0);
    hover(row, true);
    EXPECT_TRUE(row.hovered());
    const QColor lit = pixel(render(row), blank);
    // The highlight is white at 13%: stored in eight bits that is 33 / 255 = 0.129, hence the
    // tolerance.
    EXPECT_NEAR(lit.alphaF(), 0.13, 0.01);
    EXPECT_EQ(lit.red(), 255);
    hover(row, false);
    EXPECT_FALSE(row.hovered());
    EXPECT_EQ(pixel(render(row), blank).alpha(), 0);
}

TEST_F(MenuRowTest, ClickAnywhereOnTheRowRunsTheActionOnce) {
    int runs = 0;
    MenuRow row(QStringLiteral("Bottom"), "circle", [&runs] { ++runs; });
    row.resize(230, row.sizeHint().height());
    // This point and the next lie near opposite corners, away from the icon and title, so the
    // whole row must take clicks.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(225, 2));
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(3, row.height() - 2));
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace orvane
