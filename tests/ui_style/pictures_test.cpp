// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the popups as they open from a bar on each edge, for people to look at.

#include "tests/ui_style/pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <memory>

#include "features/themes.h"
#include "tests/features/test_store.h"
#include "ui/style/colored_popup.h"
#include "ui/style/colors.h"
#include "ui/style/divider.h"
#include "ui/style/menu_row.h"
#include "ui/style/shapes.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_label.h"
#include "ui/style/theme_tabs.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;
using testing_support::render;
using testing_support::writePicture;

const QColor barAccent = QColor::fromRgbF(0.44f, 0.77f, 0.97f);

// A stand-in for the bar: its background and border, a few faces, one of them the popup's.
class BarStandIn : public QWidget {
  public:
    explicit BarStandIn(bool vertical) {
        setWindowFlags(Qt::FramelessWindowHint);
        auto* strip =
            new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
        // The margin is 5 across the bar and 8 along it. A bar 54 thick then leaves 54 - 2 × 5 =
        // 44, exactly the size of a face.
        strip->setContentsMargins(vertical ? 5 : 8, vertical ? 8 : 5, vertical ? 5 : 8,
                                  vertical ? 8 : 5);
        strip->setSpacing(vertical ? 6 : 8);
        layout_ = strip;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0.085f, 0.102f, 0.13f, 0.97f));
        painter.setPen(style::withAlpha(barAccent, 0.97 * 0.28));
        // A one-point pen is centred on the line it draws, so moving in by half a point keeps the
        // border wholly inside the widget and on whole pixels.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

  public:
    // Belongs to the widget as its layout; public so that the test can add faces to the bar.
    QBoxLayout* layout_;
};

// The label is made without a parent and gets one when the caller adds it to a column.
QLabel* heading(const QString& words, const QFont& font, int padding = 8) {
    auto* label = new QLabel(words);
    label->setFont(font);
    label->setContentsMargins(padding, padding, padding, padding);
    return label;
}

// Every row here gets the close callback as its action, so a click on one only closes the popup.
// The position rows compare the edge by its exact text: with "Top", the second of the four gets
// the checkmark and the others the empty circle.
void mainMenu(QVBoxLayout& column, const ColoredPopup::Close& close, const std::string& edge) {
    column.addWidget(new MenuRow(QStringLiteral("Search apps…"), "magnifyingglass", close));
    column.addWidget(new MenuRow(QStringLiteral("Orvane settings…"), "slider.horizontal.3", close));
    column.addWidget(new MenuRow(QStringLiteral("Pivlo reminders"), "dice.fill", close));
    column.addWidget(new MenuRow(QStringLiteral("Command Center"), "terminal.fill", close));
    column.addWidget(new Divider);
    auto* position =
        new TextLabel(QStringLiteral("Taskbar position"),
                      style::font(TextStyle::caption, QFont::DemiBold), Tone::secondary);
    position->setContentsMargins(10, 4, 10, 0);
    column.addWidget(position);
    for (const char* name : {"Bottom", "Top", "Left", "Right"})
        column.addWidget(new MenuRow(QString::fromLatin1(name),
                                     edge == name ? "checkmark.circle.fill" : "circle", close));
    column.addWidget(new Divider);
    column.addWidget(new MenuRow(QStringLiteral("Restore Dock & Quit"), "power", close));
}

class PicturesTest : public testing_support::StoreTest {
  protected:
    // Opens the popup of a bar on the edge and pictures the bar with the popover, over a desktop.
    void picture(const std::string& edge, const QString& name, bool petMenu = false,
                 int hoveredRow = -1) {
        // Set before the popup is made, and matched by the bar's placement below.
        themes::edge(store(), edge);
        const bool vertical = edge == "Left" || edge == "Right";
        BarStandIn bar(vertical);
        const QRect screen(0, 0, 1440, 900);
        // The bar lies flush with its edge: 1386 + 54 = 1440 on the right and 846 + 54 = 900 at
        // the bottom. A name other than the first three places it at the bottom.
        if (edge == "Left")
            bar.setGeometry(0, 250, 54, 420);
        else if (edge == "Right")
            bar.setGeometry(1386, 250, 54, 420);
        else if (edge == "Top")
            bar.setGeometry(420, 0, 600, 54);
        else
            bar.setGeometry(420, 846, 600, 54);

        for (const char* symbol : {"magnifyingglass", "folder.fill"}) {
            auto* face = new SymbolLabel(symbol, 32 * 0.72);
            face->setFrame({44, 44});
            face->setColor(Qt::white);
            bar.layout_->addWidget(face, 0, Qt::AlignCenter);
        }
        QWidget* label = nullptr;
        if (petMenu) {
            auto* pet = new EmojiLabel(QStringLiteral("🐭"), 32 * 0.86);
            pet->setFixedSize(44, 44);
            label = pet;
        } else {
            auto* compass = new SymbolLabel("safari.fill", 32 * 0.88);
            compass->setFrame({44, 44});
            compass->setColor(barAccent);
            label = compass;
        }
        auto* popup = new ColoredPopup(
            store(), label,
            [edge, petMenu](QVBoxLayout& column, const ColoredPopup::Close& close) {
                // This function runs when the popup opens, not when it is created. In the pet menu
                // only the last row closes the popup; feeding does nothing here.
                if (!petMenu) {
                    mainMenu(column, close, edge);
                    return;
                }
                column.addWidget(
                    heading(QStringLiteral("Mouse"), style::font(TextStyle::headline)));
                column.addWidget(new MenuRow(QStringLiteral("Feed Mouse"), "heart.fill", [] {}));
                auto* message =
                    heading(QStringLiteral("Mouse munches the snack happily and does a little "
                                           "dance on the taskbar. Snacks left: 3."),
                            style::font(TextStyle::caption));
                // The popup's body has a fixed width, so the message must break into lines rather
                // than ask for the width of the whole sentence.
                message->setWordWrap(true);
                column.addWidget(message);
                column.addWidget(
                    new MenuRow(QStringLiteral("Pet Shop & Settings"), "pawprint", close));
            },
            &bar);
        bar.layout_->addWidget(popup, 0, Qt::AlignCenter);
        // The stretch takes up the rest of the bar and keeps the faces together at its start.
        bar.layout_->addStretch();
        bar.show();
        // The click below goes to the native window, which has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        QTest::mouseClick(bar.windowHandle(), Qt::LeftButton, {}, popup->geometry().center());
        // Fatal, because the popover exists only once the popup has been opened and is used from
        // here on.
        ASSERT_TRUE(popup->showing());
        Popover* popover = popup->popover();
        QApplication::processEvents();
        if (hoveredRow >= 0) {
            // Counts menu rows only, skipping dividers and labels: in the main menu, index 1 is
            // the settings row. The default of -1 lights none.
            const auto rows = popover->content()->findChildren<MenuRow*>();
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(rows.at(hoveredRow), &enter);
        }

        // Both windows with 40 points around them, cut off at the screen's edge. For the bottom
        // bar nothing is added below, as it already ends at 900.
        const QRect both =
            bar.geometry().united(popover->geometry()).adjusted(-40, -40, 40, 40) & screen;
        QImage image((QSizeF(both.size()) * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        {
            // The inner scope ends the painter before the image is saved. The gradient fills the
            // whole picture, which matters because a new QImage starts with undefined pixels.
            QPainter painter(&image);
            QLinearGradient desktop(both.topLeft() - both.topLeft(),
                                    QPointF(both.width(), both.height()));
            desktop.setColorAt(0, QColor(38, 52, 78));
            desktop.setColorAt(1, QColor(92, 62, 96));
            painter.fillRect(QRect(QPoint(0, 0), both.size()), desktop);
            // Screen positions become picture positions by taking off the picture's own corner: a
            // bar at x 420 in a picture that starts at 380 is drawn at 40.
            painter.drawImage(QPointF(bar.geometry().topLeft() - both.topLeft()), render(bar));
            painter.drawImage(QPointF(popover->geometry().topLeft() - both.topLeft()),
                              render(*popover));
        }
        EXPECT_TRUE(writePicture(image, name));
        // Closes the popover while the bar and popup still exist; the bar is destroyed on return.
        popup->setShowing(false);
    }
};

TEST_F(PicturesTest, MainMenuFromABarOnEachEdge) {
    start();
    picture("Bottom", QStringLiteral("style-popup-bottom"), false, 1);
    picture("Top", QStringLiteral("style-popup-top"));
    picture("Left", QStringLiteral("style-popup-left"));
    picture("Right", QStringLiteral("style-popup-right"));
}

// The second picture reuses the same store, so only the popup colour and the lit "Feed Mouse" row
// set it apart from the first.
TEST_F(PicturesTest, PetMenuOnALightPopupColour) {
    start();
    picture("Bottom", QStringLiteral("style-popup-pet"), true);
    themes::setPopupTheme(store(), ThemeRGB{0.96, 0.94, 0.88});
    picture("Bottom", QStringLiteral("style-popup-pet-light"), true, 0);
}

TEST(Pictures, TabsAndRowsOnTheirOwn) {
    QWidget sheet;
    // The render helper asks for children but not for the window background, so without this the
    // sheet would stay transparent.
    sheet.setAutoFillBackground(true);
    sheet.setPalette(
        style::schemePalette(false, themes::defaultAccent, style::qColor(themes::defaultPanel)));
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    const QStringList choices = {QStringLiteral("Groups"), QStringLiteral("Pet Shop"),
                                 QStringLiteral("Appearance")};
    column->addWidget(new ThemeTabs(choices, QStringLiteral("Groups"), themes::defaultAccent));
    column->addWidget(
        new ThemeTabs(choices, QStringLiteral("Pet Shop"), ThemeRGB{0.16, 0.36, 0.78}));
    // A selection that names no tab shows the strip with every tab plain.
    column->addWidget(new ThemeTabs(choices, QStringLiteral("nothing"), themes::defaultAccent));
    auto* rows = new QWidget;
    // The width a row has inside a popup: 246 less 8 on either side.
    rows->setFixedWidth(230);
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(2);
    rowColumn->addWidget(new MenuRow(QStringLiteral("Search apps…"), "magnifyingglass", [] {}));
    auto* hovered = new MenuRow(QStringLiteral("Hovered row"), "star.fill", [] {});
    rowColumn->addWidget(hovered);
    rowColumn->addWidget(new MenuRow(QStringLiteral("A row without an icon"), std::nullopt, [] {}));
    rowColumn->addWidget(new MenuRow(
        QStringLiteral("An item with a very long name that does not fit"), std::nullopt, [] {}));
    column->addWidget(rows);
    sheet.resize(560, sheet.sizeHint().height());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered, &enter);
    EXPECT_TRUE(writePicture(render(sheet), QStringLiteral("style-tabs-and-rows")));
}

}  // namespace
}  // namespace orvane
