// SPDX-License-Identifier: GPL-3.0-or-later
// Hover help and tile menus of a bar whose window is not the active one, as the dock panel never
// is: what the pointer brings up, where, and what it says.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <functional>

#include "tests/ui_bar/bar_fixture.h"
#include "tests/ui_bar/shots.h"
#include "ui/bar/bar_strip.h"
#include "ui/bar/text_block.h"

namespace orvane {
namespace {

using bar::BarStrip;

// What a tool tip label shows of its text: Qt draws text that looks like markup as rich text.
QString shownText(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QWidget* toolTipWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible())
            return window;
    }
    return nullptr;
}

// A group and an application whose names look like markup; a pin and a running app beside them.
class HoverTest : public testing_support::BarTest {
  protected:
    void SetUp() override {
        files = entry("files", "Files", "system-file-manager");
        OrvaneState saved;
        Group group;
        group.name = "<b>x</b>";
        saved.groups = {group};
        saved.pinned = std::vector<std::string>{files};
        applications.apps = {app(10, "Files", files, "system-file-manager"),
                             app(20, "<i>Tools</i> & more", std::nullopt, "")};
        start(saved);
    }

    void TearDown() override {
        QToolTip::hideText();
        other_.reset();
        BarTest::TearDown();
    }

    // Shows the bar on the edge with another window active, as the desktop has it.
    void showInactiveBar(const std::string& edge = "Bottom") {
        OrvaneState copy = state();
        copy.edge = edge;
        ASSERT_TRUE(store().save(copy));
        showBar();
        other_ = std::make_unique<QWidget>();
        other_->setGeometry(400, 200, 300, 200);
        other_->show();
        other_->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == other_.get(); }));
        ASSERT_FALSE(bar().isActiveWindow());
    }

    // Rests the pointer on the widget until a tool tip shows; the text it shows, or "(none)".
    static std::string hover(QWidget* widget) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QWindow* window = widget->window()->windowHandle();
        QTest::mouseMove(window, widget->mapTo(widget->window(), widget->rect().center()));
        if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }, 10'000))
            return "(none)";
        return shownText(QToolTip::text()).toStdString();
    }

    BarStrip& strip() { return *bar().strip(); }

    std::string files;

  private:
    std::unique_ptr<QWidget> other_;
};

TEST_F(HoverTest, EveryHoverTextShowsOnAnInactiveBarAsWritten) {
    showInactiveBar();
    struct Case {
        const char* item;
        QWidget* widget;
        std::string text;
    };
    const std::vector<Case> cases{
        {"menu", bar().mainMenu(), "Orvane menu"},
        {"search", bar().searchButton(), "Search apps"},
        {"group", strip().groupPopup(state().groups[0].id), "<b>x</b>"},
        {"pinned tile", strip().pinnedTile(files), "Files"},
        {"running tile", strip().runningTile(20), "<i>Tools</i> & more"},
        {"planner", bar().plannerButton(), "Pivlo"},
        {"wallet", bar().wallet(), "Coin wallet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(hover(c.widget), c.text);
        // The widget keeps the plain text, which is also what assistive tools read.
        EXPECT_EQ(c.widget->toolTip().toStdString(), c.text);
    }

    hover(strip().groupPopup(state().groups[0].id));
    QWidget* tip = toolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(testing_support::writeShot(QStringLiteral("bar-hover-group-markup"),
                                           QRect(0, 760, 480, 140), {&bar(), tip}));
}

struct MenuCase {
    const char* edge;
    // Whether the menu lies just past the bar's edge on the screen's side, centred on the tile.
    std::function<bool(const QRect& menu, const QRect& tile, const QRect& bar)> beside;
};

void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.edge;
}

bool centredAcross(int menuCentre, int tileCentre) {
    return std::abs(menuCentre - tileCentre) <= 1;
}

class TileMenuTest : public HoverTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(TileMenuTest, OpensFromTheTileTowardTheScreen) {
    showInactiveBar(GetParam().edge);
    QWidget* tile = strip().pinnedTile(files);
    ASSERT_NE(tile, nullptr);
    const QRect tileFrame(tile->mapToGlobal(QPoint(0, 0)), tile->size());

    // The right click lands near the tile's corner: the menu must not follow the pointer.
    std::optional<QRect> menuFrame;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        menuFrame = menu->geometry();
        EXPECT_TRUE(testing_support::writeShot(
            QStringLiteral("bar-tile-menu-") + QString::fromLatin1(GetParam().edge).toLower(),
            menu->geometry().united(tileFrame).adjusted(-60, -60, 60, 60), {&bar(), menu}));
        menu->close();
    });
    QWindow* window = bar().windowHandle();
    const QPoint corner = tile->mapTo(&bar(), QPoint(4, 4));
    QTest::mousePress(window, Qt::RightButton, {}, corner);
    QTest::mouseRelease(window, Qt::RightButton, {}, corner);
    QApplication::processEvents();

    ASSERT_TRUE(menuFrame) << "no context menu opened";
    EXPECT_FALSE(menuFrame->intersects(bar().geometry()));
    EXPECT_TRUE(GetParam().beside(*menuFrame, tileFrame, bar().geometry()))
        << "menu " << menuFrame->x() << "," << menuFrame->y() << " " << menuFrame->width() << "x"
        << menuFrame->height() << ", tile " << tileFrame.x() << "," << tileFrame.y();
    EXPECT_TRUE(QRect(0, 0, 1440, 900).contains(*menuFrame));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, TileMenuTest,
    ::testing::Values(MenuCase{"Bottom",
                               [](const QRect& menu, const QRect& tile, const QRect& bar) {
                                   return menu.bottom() < bar.top() &&
                                          bar.top() - menu.bottom() <= 4 &&
                                          centredAcross(menu.center().x(), tile.center().x());
                               }},
                      MenuCase{"Top",
                               [](const QRect& menu, const QRect& tile, const QRect& bar) {
                                   return menu.top() > bar.bottom() &&
                                          menu.top() - bar.bottom() <= 4 &&
                                          centredAcross(menu.center().x(), tile.center().x());
                               }},
                      MenuCase{"Left",
                               [](const QRect& menu, const QRect& tile, const QRect& bar) {
                                   return menu.left() > bar.right() &&
                                          menu.left() - bar.right() <= 4 &&
                                          centredAcross(menu.center().y(), tile.center().y());
                               }},
                      MenuCase{"Right",
                               [](const QRect& menu, const QRect& tile, const QRect& bar) {
                                   return menu.right() < bar.left() &&
                                          bar.left() - menu.right() <= 4 &&
                                          centredAcross(menu.center().y(), tile.center().y());
                               }}),
    [](const auto& info) { return std::string(info.param.edge); });

}  // namespace
}  // namespace orvane
