// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/alert/not_running_alert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QTextLayout>

#include "tests/ui_style/pictures.h"
#include "ui/style/push_button.h"

namespace orvane {
namespace {

// The lines each sentence of a wrapped label takes, as the label lays it out at its width.
std::vector<int> linesPerSentence(const QLabel& label) {
    // Repeats the wrapping with the label's own text and font, which gives the character range of
    // each line.
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;  // start and end of each line
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the range is read, because it decides how many characters
        // the line takes.
        line.setLineWidth(label.contentsRect().width());
        lines.emplace_back(line.textStart(), line.textStart() + line.textLength());
    }
    layout.endLayout();
    std::vector<int> counts;
    int start = 0;
    const QString text = label.text();
    while (start < text.size()) {
        int end = text.indexOf(QStringLiteral(". "), start);
        // The end lies just past the full stop; the last sentence has no ". " after it and runs to
        // the end of the text.
        end = end < 0 ? int(text.size()) : end + 1;
        int count = 0;
        // Both ranges exclude their end, so a line counts when they overlap. With a first sentence
        // at 0 to 37 and the next starting at 38, a line covering 0 to 50 counts for both.
        for (const auto& [from, to] : lines)
            count += from < end && to > start ? 1 : 0;
        counts.push_back(count);
        // Skips the space between sentences. After the last one, start passes the text's size and
        // the loop ends.
        start = end + 1;
    }
    return counts;
}

TEST(NotRunningAlert, HasTheProgramsLookAndKeepsItsTextsAndButton) {
    NotRunningAlert alert;
    alert.show();
    // The widths and line breaks measured below depend on the dialog having been laid out, so the
    // test stops if the window never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert));
    EXPECT_EQ(alert.windowTitle(), QStringLiteral("Pivlo"));
    EXPECT_EQ(alert.mainLabel()->text(), QStringLiteral("Orvane isn't running"));
    EXPECT_EQ(alert.informativeLabel()->text(),
              QStringLiteral("Open Orvane first, then launch Pivlo. Reminders and coin rewards "
                             "run through Orvane."));
    EXPECT_TRUE(alert.mainLabel()->font().bold());
    // QFontInfo reports the size of the font actually used; QFont::pixelSize() would give -1 for a
    // font set in points.
    EXPECT_GT(QFontInfo(alert.mainLabel()->font()).pixelSize(),
              QFontInfo(alert.informativeLabel()->font()).pixelSize());
    EXPECT_EQ(alert.okButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(alert.okButton()->isDefault());

    EXPECT_EQ(alert.windowType(), Qt::Dialog);
    EXPECT_FALSE(alert.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(alert.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(alert.windowFlags() & Qt::WindowCloseButtonHint);

    const QColor window = alert.palette().color(QPalette::WindowText);
    EXPECT_EQ(window, QColor(Qt::white)) << "the dark scheme";
    for (const int lines : linesPerSentence(*alert.informativeLabel()))
        EXPECT_LE(lines, 2);
    EXPECT_GE(alert.width(), 380);
    EXPECT_LE(alert.width(), 640);
    EXPECT_TRUE(testing_support::writePicture(testing_support::render(alert),
                                              QStringLiteral("pivlo-not-running")));
}

TEST(NotRunningAlert, ReturnAnswersIt) {
    NotRunningAlert alert;
    alert.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert));
    // The key goes to the dialog, not to the button: QDialog passes Return on to its default
    // button, which must then accept and close it.
    QTest::keyClick(&alert, Qt::Key_Return);
    EXPECT_EQ(alert.result(), QDialog::Accepted);
    EXPECT_FALSE(alert.isVisible());
}

}  // namespace
}  // namespace orvane
