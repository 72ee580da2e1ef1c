// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/launcher/launcher_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "features/items.h"
#include "features/themes.h"
#include "platform/fake/fake_desktop_entries.h"
#include "platform/fake/fake_opening.h"
#include "platform/linux/gio_desktop_entries.h"
#include "platform/linux/icons.h"
#include "tests/features/table_url_parser.h"
#include "tests/features/test_store.h"
#include "tests/ui_style/accessibility_tree.h"
#include "tests/ui_style/pictures.h"
#include "ui/launcher/launcher_list.h"
#include "ui/style/text_field.h"

namespace orvane {
namespace {

using testing_support::render;
using testing_support::writePicture;

// Ends with a slash because ids are appended to it directly. The expected paths in the tests are
// put together in the same way.
const std::string folder = "/usr/share/applications/";

// The path follows from the id, so "file2" becomes /usr/share/applications/file2.desktop. That
// path, not the name, is what pins, opened apps and rowOf() go by.
platform::DesktopEntry entry(const std::string& id, const std::string& name) {
    platform::DesktopEntry e;
    e.id = id;
    e.path = folder + id + ".desktop";
    e.name = name;
    return e;
}

// The name is the same for each running app, so a row with a proper name must have got it from
// somewhere else. The path is what ties the process to its entry in the catalogue.
platform::RunningApp running(std::int64_t pid, const std::string& path) {
    platform::RunningApp app;
    app.processId = pid;
    app.localizedName = "app";
    app.desktopFilePath = path;
    return app;
}

class LauncherScreenTest : public testing_support::StoreTest {
  protected:
    // Fills the catalogue but opens nothing, so a test can still add running apps or names before
    // it calls open(). The entries are deliberately out of order.
    void SetUp() override {
        entries.all = {entry("org.gnome.Calculator", "Calculator"), entry("file10", "file10"),
                       entry("file2", "file2"), entry("xterm", "XTerm"),
                       entry("debian-uxterm", "UXTerm")};
    }

    // The services are this fixture's own fakes, so a test can change them while the screen is
    // open and read from them what the screen did.
    void open() {
        start();
        screen = std::make_unique<LauncherScreen>(
            store(), LauncherServices{entries, opening, urls, applications, icons});
        screen->resize(620, 520);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }

    // Reads the names from the list's model, row by row, so rows that are scrolled out of view
    // count too.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        for (int row = 0; row < screen->list()->launcherModel().rowCount(); ++row)
            out.push_back(screen->list()->launcherModel().name(row).toStdString());
        return out;
    }

    // Clears the field and then sends one key press per character, so the filter runs on the way
    // to the final text. An empty text just clears it.
    void type(const QString& text) {
        screen->searchField()->clear();
        QTest::keyClicks(screen->searchField(), text);
    }

    // Returns -1 when the path is not listed. Rows move when the list is filtered or rebuilt, so a
    // row is looked up again after each change rather than kept.
    int rowOf(const std::string& path) const {
        const auto paths = screen->shownPaths();
        const auto found = std::find(paths.begin(), paths.end(), path);
        return found == paths.end() ? -1 : static_cast<int>(found - paths.begin());
    }

    // Clicks the middle of the rectangle that the list itself reports for that part, in the
    // viewport's coordinates, so the tests do not depend on the layout's measures. An empty
    // rectangle fails here instead of sending the click to a stray point.
    void click(int row, LauncherList::Part part) {
        const LauncherRowParts parts = screen->list()->parts(row);
        const QRect where = part == LauncherList::Part::pin ? parts.pin : parts.name;
        ASSERT_FALSE(where.isEmpty());
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, where.center());
    }

    // Opened as the shell opens it: the active window, the field holding the focus.
    void openActive() {
        open();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        // Focus given to the screen must end up in the search field, which the next line makes
        // sure of.
        screen->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), screen->searchField());
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    // Where the keyboard is: the field, or the list's row and button.
    std::string focusAt() const {
        // Puts the focus into words such as "file2 pin", so one comparison covers the widget, the
        // row and the button. A widget that is neither field nor list is reported by its class
        // name, which makes a failure readable.
        const QWidget* focused = QApplication::focusWidget();
        if (focused == screen->searchField())
            return "field";
        if (focused != screen->list())
            return focused ? focused->metaObject()->className() : "nothing";
        const int row = screen->list()->focusedRow();
        if (row < 0)
            return "list";
        return screen->list()->launcherModel().name(row).toStdString() +
               (screen->list()->focusedPart() == LauncherList::Part::pin ? " pin" : " name");
    }

    void manyEntries(int count) {
        // Numbers start at 100 so that they all have three digits: 60 entries run from App 100 to
        // App 159, and row 40 is App 140.
        entries.all.clear();
        for (int i = 0; i < count; ++i) {
            const std::string number = std::to_string(100 + i);
            entries.all.push_back(entry("app" + number, "App " + number));
        }
    }

    platform::FakeDesktopEntries entries;
    platform::FakeOpening opening;
    testing_support::TableUrlParser urls;
    platform::Icons icons;
    // Declared last and so destroyed first, while the fakes it was given still exist.
    std::unique_ptr<LauncherScreen> screen;
};

TEST_F(LauncherScreenTest, AnEmptyQueryListsEverythingSortedByName) {
    open();
    EXPECT_EQ(screen->searchField()->placeholderText(),
              QStringLiteral("Search installed and running applications"));
    EXPECT_TRUE(screen->query().isEmpty());
    // The order ignores case, or the lower-case names would come after the capitals, and it
    // compares numbers by value, which puts file2 before file10.
    EXPECT_EQ(shownNames(),
              (std::vector<std::string>{"Calculator", "file2", "file10", "UXTerm", "XTerm"}));
}

TEST_F(LauncherScreenTest, TheListFollowsEveryKeystroke) {
    open();
    struct Step {
        QString query;
        std::vector<std::string> shown;
    };
    // A query matches anywhere in the name and in either case, so "term" finds both terminals. The
    // words "applications" and "usr" stand in the paths but in none of the names, so finding
    // nothing shows that paths are not searched.
    const Step steps[] = {{QStringLiteral("c"), {"Calculator"}},
                          {QStringLiteral("ca"), {"Calculator"}},
                          {QStringLiteral("CALC"), {"Calculator"}},
                          {QStringLiteral("fi"), {"file2", "file10"}},
                          {QStringLiteral("file1"), {"file10"}},
                          {QStringLiteral("term"), {"UXTerm", "XTerm"}},
                          {QStringLiteral("applications"), {}},
                          {QStringLiteral("usr"), {}},
                          {QString(), {"Calculator", "file2", "file10", "UXTerm", "XTerm"}}};
    for (const Step& step : steps) {
        type(step.query);
        EXPECT_EQ(shownNames(), step.shown) << step.query.toStdString();
    }
}

TEST_F(LauncherScreenTest, RunningAppsJoinOncePerPath) {
    // The first app has the same path as a catalogue entry and must not add a second row. The
    // second is not in the catalogue, so it joins the list under the name that the opening service
    // gives for its path.
    applications.apps = {running(40, folder + "xterm.desktop"),
                         running(41, "/opt/editor/editor.desktop")};
    opening.names["/opt/editor/editor.desktop"] = "Editor";
    open();
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Calculator", "Editor", "file2", "file10",
                                                      "UXTerm", "XTerm"}));
    // A new application folder entry shows up once the catalogue says it changed.
    entries.all.push_back(entry("calendar", "Calendar"));
    entries.changed();
    screen->hide();
    screen->show();
    type(QStringLiteral("cal"));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Calculator", "Calendar"}));
}

TEST_F(LauncherScreenTest, PinSwitchesToUnpinAtOnceAndBack) {
    open();
    const std::string calculator = folder + "org.gnome.Calculator.desktop";
    const int row = rowOf(calculator);
    ASSERT_GE(row, 0);
    EXPECT_FALSE(screen->list()->launcherModel().pinned(row));

    click(row, LauncherList::Part::pin);
    // The pinned list is optional and has no value until something is first pinned. Unpinning the
    // last app leaves an empty list, which is not the same as no list.
    ASSERT_TRUE(state().pinned.has_value());
    EXPECT_EQ(*state().pinned, std::vector<std::string>{calculator});
    // The row is looked up again, since pinning may have changed the list.
    EXPECT_TRUE(screen->list()->launcherModel().pinned(rowOf(calculator)));
    EXPECT_EQ(LauncherList::pinText(true), QStringLiteral("Unpin"));

    click(rowOf(calculator), LauncherList::Part::pin);
    EXPECT_TRUE(state().pinned->empty());
    EXPECT_FALSE(screen->list()->launcherModel().pinned(rowOf(calculator)));
}

TEST_F(LauncherScreenTest, ANameOpensItsAppOrBringsARunningOneForward) {
    // Process 40 is tied to the terminal's entry by its path, so a click on that row activates the
    // process. The other app is not running, and its desktop file is opened instead.
    applications.apps = {running(40, folder + "xterm.desktop")};
    open();
    click(rowOf(folder + "file2.desktop"), LauncherList::Part::name);
    EXPECT_EQ(opening.openedPaths, std::vector<std::string>{folder + "file2.desktop"});
    click(rowOf(folder + "xterm.desktop"), LauncherList::Part::name);
    EXPECT_EQ(applications.activated, std::vector<std::int64_t>{40});
    EXPECT_EQ(opening.openedPaths.size(), 1u) << "a running app is not started again";
}

TEST_F(LauncherScreenTest, AClickBesideTheButtonsDoesNothing) {
    open();
    const int row = rowOf(folder + "file2.desktop");
    const LauncherRowParts parts = screen->list()->parts(row);
    // Halfway between the right edge of the name and the left edge of the pin, so the point lies
    // inside neither button.
    const QPoint gap((parts.name.right() + parts.pin.left()) / 2, parts.pin.center().y());
    QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, gap);
    // Pressed on the name, released elsewhere: no click.
    QTest::mousePress(screen->list()->viewport(), Qt::LeftButton, {}, parts.name.center());
    QTest::mouseRelease(screen->list()->viewport(), Qt::LeftButton, {}, gap);
    EXPECT_TRUE(opening.openedPaths.empty());
    // Still without a value: not even an empty pinned list has been written.
    EXPECT_FALSE(state().pinned.has_value());
}

TEST_F(LauncherScreenTest, TheSearchTextSurvivesHidingTheWindow) {
    open();
    type(QStringLiteral("file"));
    // The screen is hidden and not destroyed, so both the text and the filtered list must come
    // back as they were.
    screen->hide();
    screen->show();
    EXPECT_EQ(screen->query(), QStringLiteral("file"));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"file2", "file10"}));
}

TEST_F(LauncherScreenTest, TypeArrowToARowAndSpaceOpensIt) {
    openActive();
    QTest::keyClicks(screen->searchField(), QStringLiteral("term"));
    press(Qt::Key_Return);
    EXPECT_TRUE(opening.openedPaths.empty()) << "Return in the field has no action";
    EXPECT_EQ(focusAt(), "field");

    // Down leaves the field for the name on the first row of the filtered list, and further
    // presses go down from there.
    press(Qt::Key_Down);
    EXPECT_EQ(focusAt(), "UXTerm name");
    press(Qt::Key_Down);
    EXPECT_EQ(focusAt(), "XTerm name");
    press(Qt::Key_Down);
    EXPECT_EQ(focusAt(), "XTerm name") << "the last row holds";
    press(Qt::Key_Space);
    EXPECT_EQ(opening.openedPaths, std::vector<std::string>{folder + "xterm.desktop"});

    // Tab goes across to the pin of the same row, where Space pins instead of opening.
    press(Qt::Key_Tab);
    EXPECT_EQ(focusAt(), "XTerm pin");
    press(Qt::Key_Space);
    ASSERT_TRUE(state().pinned.has_value());
    EXPECT_EQ(*state().pinned, std::vector<std::string>{folder + "xterm.desktop"});
    EXPECT_EQ(focusAt(), "XTerm pin") << "pinning keeps the focused button";
    press(Qt::Key_Space);
    EXPECT_TRUE(state().pinned->empty());
    EXPECT_EQ(opening.openedPaths.size(), 1u);

    press(Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->query(), QStringLiteral("term")) << "closing keeps the search";
}

TEST_F(LauncherScreenTest, TabGoesFromTheFieldToARowsNameAndPinAndAround) {
    openActive();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* at;
    };
    // One continuous walk, where each step starts where the last one ended. Tab stops at the field
    // and at one row's name and pin, not at every row. Down and Up keep to the same button, the
    // list remembers its row when the focus leaves, and Up from the first row returns to the
    // field. End pressed in the field leaves the focus there.
    const Step steps[] = {{Qt::Key_Tab, {}, "Calculator name"},
                          {Qt::Key_Tab, {}, "Calculator pin"},
                          {Qt::Key_Down, {}, "file2 pin"},
                          {Qt::Key_Tab, {}, "field"},
                          {Qt::Key_Backtab, Qt::ShiftModifier, "file2 pin"},
                          {Qt::Key_Backtab, Qt::ShiftModifier, "file2 name"},
                          {Qt::Key_Backtab, Qt::ShiftModifier, "field"},
                          {Qt::Key_Tab, {}, "file2 name"},
                          {Qt::Key_Up, {}, "Calculator name"},
                          {Qt::Key_Up, {}, "field"},
                          {Qt::Key_End, {}, "field"},
                          {Qt::Key_Down, {}, "Calculator name"},
                          {Qt::Key_End, {}, "XTerm name"},
                          {Qt::Key_Home, {}, "Calculator name"}};
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        EXPECT_EQ(focusAt(), step.at) << QKeySequence(step.key).toString().toStdString();
    }
    EXPECT_TRUE(opening.openedPaths.empty());
    EXPECT_FALSE(state().pinned.has_value());
}

TEST_F(LauncherScreenTest, TypingInTheListGoesOnInTheFieldAndANewFilterStartsAtTheTop) {
    openActive();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(focusAt(), "file2 name");
    // The target is looked up once, before the first letter, so all four letters are sent to the
    // list and it has to pass each of them on to the field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("term"));
    EXPECT_EQ(screen->query(), QStringLiteral("term"));
    EXPECT_EQ(focusAt(), "field");
    press(Qt::Key_Tab);
    // The focus had been on the second row. The new filter starts over at the first, or Tab would
    // land on XTerm.
    EXPECT_EQ(focusAt(), "UXTerm name");
}

TEST_F(LauncherScreenTest, TheFocusedRowIsScrolledIntoViewAndSurvivesTheRebuild) {
    manyEntries(60);
    openActive();
    press(Qt::Key_Down);
    // The press above reached App 100, and 40 more lead to App 140, far below what the window can
    // show at once.
    for (int i = 0; i < 40; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(focusAt(), "App 140 name");
    LauncherList& list = *screen->list();
    // Asks for the pin's whole rectangle to lie within the viewport, so a row that is cut off does
    // not count as visible.
    const auto visible = [&list] {
        return list.viewport()->rect().contains(list.parts(list.focusedRow()).pin);
    };
    EXPECT_TRUE(visible());
    const int scrolled = list.verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);

    // A new entry and a tick of the clock: the list is built again.
    entries.all.push_back(entry("zzz", "ZZZ"));
    entries.changed();
    timers.fireAll();
    ASSERT_EQ(screen->shownPaths().size(), 61u);
    EXPECT_EQ(focusAt(), "App 140 name");
    // The new entry sorts after the focused row, so nothing above it has moved and the view must
    // stay exactly where it was.
    EXPECT_EQ(list.verticalScrollBar()->value(), scrolled);

    // One above it pushes the focused row down; the list follows it.
    entries.all.push_back(entry("aaa", "AAA"));
    entries.changed();
    timers.fireAll();
    EXPECT_EQ(focusAt(), "App 140 name");
    EXPECT_TRUE(visible());

    press(Qt::Key_Home);
    EXPECT_EQ(focusAt(), "AAA name");
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    press(Qt::Key_End);
    EXPECT_EQ(focusAt(), "ZZZ name");
    EXPECT_TRUE(visible());
}

TEST_F(LauncherScreenTest, AReaderHearsTheFieldAndEveryRow) {
    const std::string calculator = folder + "org.gnome.Calculator.desktop";
    open();
    // Pinned through the store while the screen is open, not by a click, so the list has to pick
    // up the change by itself.
    items::pin(store(), opening, calculator);
    QApplication::processEvents();
    using testing_support::Spoken;
    EXPECT_EQ(
        testing_support::missingFrom(testing_support::readTree(*screen),
                                     {{"Search apps", QAccessible::StaticText, ""},
                                      {LauncherScreen::placeholder, QAccessible::EditableText, ""},
                                      {"Applications", QAccessible::List, ""},
                                      {"Calculator", QAccessible::ListItem, "Applications"},
                                      {"file2", QAccessible::ListItem, "Applications"},
                                      {"XTerm", QAccessible::ListItem, "Applications"}}),
        std::vector<Spoken>{});
    // The row's name stays plain for a reader. That it is pinned is told in the description.
    const QModelIndex pinned = screen->list()->model()->index(rowOf(calculator), 0);
    EXPECT_EQ(pinned.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Pinned"));
}

// Real desktop entries in a folder, read by the real catalogue, with the real icon theme.
TEST_F(LauncherScreenTest, Pictures) {
    // A folder of its own keeps the picture independent of what is installed on the machine. The
    // folder and its files are removed when the test ends.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString apps = home.path() + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(apps));
    struct App {
        const char* id;
        const char* name;
        const char* icon;
    };
    // The two office entries are named so that the picture shows numbers sorted by value, with 2
    // before 10.
    const App list[] = {
        {"calculator", "Calculator", "accessories-calculator"},
        {"terminal", "Terminal", "utilities-terminal"},
        {"browser", "Web Browser", "web-browser"},
        {"editor", "Text Editor", "accessories-text-editor"},
        {"files", "Files", "system-file-manager"},
        {"mail", "Mail", "internet-mail"},
        {"games", "Mahjongg", "applications-games"},
        {"video", "Videos", "applications-multimedia"},
        {"charmap", "Characters", "accessories-character-map"},
        {"dictionary", "Dictionary", "accessories-dictionary"},
        {"screenshot", "Screenshot", "applets-screenshooter"},
        {"help", "Help", "help-browser"},
        {"settings", "Settings", "preferences-system"},
        {"office", "Office 2", "applications-office"},
        {"office10", "Office 10", "applications-office"},
    };
    for (const App& app : list) {
        // The file is closed at the end of each turn of the loop, so its text is on disk before
        // the catalogue below reads the folder.
        QFile file(apps + QLatin1Char('/') + QLatin1String(app.id) + QStringLiteral(".desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nIcon=%2\n"
                                  "Exec=/usr/bin/true\n")
                       .arg(QLatin1String(app.name), QLatin1String(app.icon))
                       .toUtf8());
    }
    // This catalogue and the screen below hide the fixture's members of the same name, so the fake
    // entries from SetUp play no part here.
    platform::GioDesktopEntries entries({apps.toStdString()});

    OrvaneStore& store = start();
    // Pinned before the screen is built, so the first picture shows a pinned row beside plain
    // ones.
    items::pin(store, opening, apps.toStdString() + "/terminal.desktop");

    LauncherScreen screen(store, LauncherServices{entries, opening, urls, applications, icons});
    screen.resize(620, 520);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QApplication::processEvents();
    EXPECT_TRUE(writePicture(render(screen), QStringLiteral("launcher")));

    // Keeps Characters, Terminal and Text Editor, since the match may fall in the middle of a
    // name.
    screen.setQuery(QStringLiteral("te"));
    QApplication::processEvents();
    EXPECT_TRUE(writePicture(render(screen), QStringLiteral("launcher-search")));

    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The focus is given with Tab as its reason, as if it had come from the keyboard, before the
    // key presses that the next two pictures show.
    screen.list()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen.list(), Qt::Key_Down);
    EXPECT_TRUE(writePicture(render(screen), QStringLiteral("launcher-focus-name")));
    QTest::keyClick(screen.list(), Qt::Key_Tab);
    EXPECT_TRUE(writePicture(render(screen), QStringLiteral("launcher-focus-pin")));

    themes::setPanelTheme(store, ThemeRGB{0.95, 0.95, 0.97});
    themes::setAccentTheme(store, ThemeRGB{0.0, 0.48, 1.0});
    // Clears the search, so the light picture shows the full list again.
    screen.setQuery(QString());
    QApplication::processEvents();
    EXPECT_TRUE(writePicture(render(screen), QStringLiteral("launcher-light")));
}

}  // namespace
}  // namespace orvane
