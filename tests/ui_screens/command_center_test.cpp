// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/command_center.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>

#include "features/commands.h"
#include "features/text.h"
#include "features/themes.h"
#include "tests/features/test_store.h"
#include "tests/ui_style/pictures.h"
#include "ui/style/text_field.h"

namespace orvane {
namespace {

using testing_support::render;
using testing_support::writePicture;

class CommandCenterTest : public testing_support::StoreTest {
  protected:
    // Opens on a default state, so a test begins with the greeting and an empty wallet. A test
    // that needs other data calls open() again.
    void SetUp() override { open(OrvaneState{}); }

    void open(const OrvaneState& saved) {
        // The old screen is destroyed first, because it was built on the store that the next line
        // starts afresh.
        screen.reset();
        start(saved);
        screen = std::make_unique<CommandCenter>(store());
        screen->resize(680, 460);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }

    // Replaces the line by real key presses, so the field's own handling runs as it does for a
    // user. Tests that need no typing set the text directly.
    void type(const QString& text) {
        screen->input()->setFocus();
        screen->input()->clear();
        QTest::keyClicks(screen->input(), text);
    }

    QString log() const { return screen->log()->toPlainText(); }
    bool runEnabled() const { return screen->runButton()->isEnabled(); }

    std::unique_ptr<CommandCenter> screen;
};

TEST_F(CommandCenterTest, StartsWithTheGreetingAnEmptyLineAndRunDisabled) {
    // The greeting is handed over as a pointer and a length, so the conversion does not rely on a
    // closing zero byte.
    EXPECT_EQ(log(), QString::fromUtf8(commands::greeting.data(),
                                       static_cast<int>(commands::greeting.size())));
    EXPECT_TRUE(screen->input()->text().isEmpty());
    EXPECT_EQ(screen->input()->placeholderText(), QStringLiteral("Enter command"));
    EXPECT_EQ(screen->runButton()->text(), QStringLiteral("Run"));
    EXPECT_FALSE(runEnabled());
    EXPECT_TRUE(screen->log()->isReadOnly());
    // Read-only must not mean out of reach: the text can still be selected with the mouse.
    EXPECT_TRUE(screen->log()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(screen->log()->font().fixedPitch());
}

TEST_F(CommandCenterTest, RunIsDisabledExactlyForBlankInput) {
    struct Case {
        QString input;
        bool enabled;
    };
    const Case cases[] = {{QString(), false},
                          {QStringLiteral("   "), false},
                          {QStringLiteral("\t \n"), false},
                          {QStringLiteral("\u2003"), false},  // an em space is whitespace too
                          {QStringLiteral("h"), true},
                          {QStringLiteral("  help  "), true}};
    for (const Case& c : cases) {
        // Set directly rather than typed, since a typed tab is a key that moves the focus.
        screen->input()->setText(c.input);
        EXPECT_EQ(runEnabled(), c.enabled) << c.input.toStdString();
    }
}

TEST_F(CommandCenterTest, ReturnEchoesTheTrimmedCommandAsTypedWithItsAnswer) {
    type(QStringLiteral("  STATUS  "));
    EXPECT_TRUE(runEnabled());
    QTest::keyClick(screen->input(), Qt::Key_Return);
    // The echo loses the spaces around the command but keeps its capitals, and the command is
    // still recognised. A fresh state owns one pet of ten and no coins.
    EXPECT_TRUE(
        log().endsWith(QStringLiteral("\n\n> STATUS\n0.00 / 9999 coins \u00b7 1/10 pets "
                                      "unlocked.")))
        << log().toStdString();
    EXPECT_TRUE(screen->input()->text().isEmpty());
    EXPECT_FALSE(runEnabled());
}

TEST_F(CommandCenterTest, RunButtonRunsTheLine) {
    // A leading slash and capitals are both accepted, and the echo shows them as they were
    // entered.
    screen->input()->setText(QStringLiteral("/HELP"));
    QTest::mouseClick(screen->runButton(), Qt::LeftButton);
    EXPECT_TRUE(log().endsWith(QStringLiteral("\n\n> /HELP\n") +
                               QString::fromUtf8(commands::helpAnswer.data(),
                                                 static_cast<int>(commands::helpAnswer.size()))));
    EXPECT_TRUE(screen->input()->text().isEmpty());
}

TEST_F(CommandCenterTest, BlankInputDoesNothingAndStays) {
    const QString before = log();
    type(QStringLiteral("   "));
    // Both routes are tried on the same blank line: Return in the field, then a click on the
    // button, which Qt ignores while the button is disabled.
    QTest::keyClick(screen->input(), Qt::Key_Return);
    EXPECT_EQ(log(), before);
    EXPECT_EQ(screen->input()->text(), QStringLiteral("   "));
    QTest::mouseClick(screen->runButton(), Qt::LeftButton);
    EXPECT_EQ(log(), before);
}

TEST_F(CommandCenterTest, TheLogKeepsItsLastEightThousandCharacters) {
    // Enough answers to overflow the log. If they were too few, the exact comparison with the
    // limit below would fail.
    for (int i = 0; i < 120; ++i) {
        screen->input()->setText(QStringLiteral("help"));
        screen->execute();
    }
    const std::string shown = log().toStdString();
    EXPECT_EQ(shown, screen->console().output());
    // The limit counts characters, not bytes: the ellipsis that ends the help answer is one
    // character but three bytes in UTF-8. The log is cut to exactly the limit, not to the nearest
    // whole line.
    EXPECT_EQ(text::characterCount(shown), commands::CommandConsole::logLimit);
    EXPECT_FALSE(log().startsWith(QStringLiteral("Orvane command center ready")))
        << "the greeting is gone for good";
    EXPECT_TRUE(log().endsWith(QStringLiteral("hidden in Orvane\u2026")));
}

TEST_F(CommandCenterTest, TheLogKeepsTheReadersPlace) {
    for (int i = 0; i < 30; ++i) {
        screen->input()->setText(QStringLiteral("help"));
        screen->execute();
    }
    QScrollBar* bar = screen->log()->verticalScrollBar();
    // The test means nothing unless the log is taller than its view, so it stops here if there is
    // nothing to scroll.
    ASSERT_GT(bar->maximum(), 0);
    // A third of the way down is far from the end, so a log that jumped to its newest line would
    // be noticed.
    bar->setValue(bar->maximum() / 3);
    const int place = bar->value();
    screen->input()->setText(QStringLiteral("status"));
    screen->execute();
    EXPECT_EQ(bar->value(), place);
}

TEST_F(CommandCenterTest, TheSummaryFollowsTheStoreAtOnce) {
    EXPECT_EQ(screen->walletFigure()->text(), QStringLiteral("0.00 / 9999"));
    EXPECT_EQ(screen->petsFigure()->text(), QStringLiteral("1 / 10"));
    screen->input()->setText(QStringLiteral("quietfernharbours"));
    // No events are processed before the checks below, so the figures have to change within this
    // call.
    screen->execute();
    EXPECT_EQ(screen->walletFigure()->text(), QStringLiteral("9999.00 / 9999"));
    EXPECT_EQ(screen->petsFigure()->text(), QStringLiteral("10 / 10"));
    EXPECT_TRUE(log().endsWith(QStringLiteral(
        "> quietfernharbours\nAll 10 pets unlocked. Wallet filled to 9,999 coins.")));
}

TEST_F(CommandCenterTest, ALightPanelGivesTheLightScheme) {
    // Lightness runs from 0 to 255. The default dark panel needs light text, above 200, and the
    // light panel set next must turn it dark, below 60.
    const QColor darkText = screen->palette().color(QPalette::WindowText);
    EXPECT_GT(darkText.lightness(), 200);
    themes::setPanelTheme(store(), ThemeRGB{0.93, 0.93, 0.95});
    EXPECT_LT(screen->palette().color(QPalette::WindowText).lightness(), 60);
    themes::setAccentTheme(store(), ThemeRGB{0.1, 0.4, 0.9});
    EXPECT_EQ(screen->palette().color(QPalette::Highlight), QColor::fromRgbF(0.1f, 0.4f, 0.9f));
}

TEST_F(CommandCenterTest, Pictures) {
    OrvaneState state;
    // 123'456 cents are 1234.56 coins, which puts both decimals in the picture.
    state.cents = 123'456;
    state.owned = {"mouse", "cat", "fox"};
    open(state);
    for (const char* command : {"status", "help", "status please"}) {
        screen->input()->setText(QString::fromLatin1(command));
        screen->execute();
    }
    // Left in the field without being run, so the picture shows a half-typed command and the Run
    // button enabled.
    screen->input()->setText(QStringLiteral("hel"));
    QApplication::processEvents();
    EXPECT_TRUE(writePicture(render(*screen), QStringLiteral("command-center")));

    for (int i = 0; i < 12; ++i) {
        screen->input()->setText(QStringLiteral("status"));
        screen->execute();
    }
    // An empty field shows the placeholder and the disabled Run button, this time in the light
    // scheme.
    screen->input()->clear();
    themes::setPanelTheme(store(), ThemeRGB{0.94, 0.94, 0.96});
    themes::setAccentTheme(store(), ThemeRGB{0.0, 0.48, 1.0});
    QApplication::processEvents();
    EXPECT_TRUE(writePicture(render(*screen), QStringLiteral("command-center-light")));
}

}  // namespace
}  // namespace orvane
