// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/alert/not_running_alert.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/style/backgrounds.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/symbol_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// Builds a fixed-size dialog entirely in its constructor: a background fills the window and
// carries an icon beside a column of two texts and a button. The explanation's measured width sets
// how wide that column is at least, and the layout derives the window's size from it. Widgets
// belong to their Qt parents, so the members are plain pointers that need no deleting.
constexpr int padding = 24;
constexpr int spacing = 12;
constexpr int iconPoints = 34;
constexpr int minimumTextWidth = 300;

QLabel* line(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Keeps Qt from guessing at rich text, so markup characters would appear as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

// Wide enough for the longest sentence, so none takes more than two lines.
int textWidth(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    // Splits at the white space after a full stop, exclamation or question mark; the lookbehind
    // leaves the mark in the sentence, so its width is counted.
    static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.!?])\\s+"));
    int widest = minimumTextWidth;
    // With sentences 280 and 410 pixels wide the result is 412; if both were under 299, the
    // minimum of 300 would stand.
    for (const QString& sentence : text.split(sentenceEnd, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(sentence) + 2);
    return widest;
}

}  // namespace

NotRunningAlert::NotRunningAlert(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Pivlo"));
    // Set before the children exist; they inherit it from the dialog.
    setPalette(style::schemePalette(false, violetRGB));

    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* background = new OrvaneBackground(this);
    fill->addWidget(background);

    auto* row = new QHBoxLayout(background);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(16);
    auto* icon = new SymbolLabel("dice.fill", iconPoints, background);
    icon->setColor(violet());
    row->addWidget(icon, 0, Qt::AlignTop);

    // Made without a parent; addLayout() below hands it to the row.
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    main_ = line(QString::fromLatin1(mainText), style::font(style::TextStyle::title3, QFont::Bold),
                 background);
    column->addWidget(main_);
    const QFont body = style::font(style::TextStyle::body);
    informative_ = line(QString::fromLatin1(informativeText), body, background);
    // A wrapping label has no single natural width, so it is fixed, measured with the same font
    // the label draws in.
    informative_->setFixedWidth(textWidth(informative_->text(), body));
    column->addWidget(informative_);
    column->addSpacing(4);

    ok_ = new PushButton(QStringLiteral("OK"), ButtonLook::prominent, background);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(ok_, 0, Qt::AlignRight);
    row->addLayout(column);

    // Ties the window to its layout's size hint, so the user cannot resize it and upset the line
    // breaks.
    fill->setSizeConstraint(QLayout::SetFixedSize);
    ok_->setFocus();
}

}  // namespace orvane
