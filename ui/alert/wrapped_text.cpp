// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/alert/wrapped_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace orvane {
namespace {

// Paints a text wrapped to the widget's width and tells the surrounding layout how much height
// that takes. measure() and paintEvent() run the same line-breaking steps with the same font and
// this wrapping option, so the height reported fits the lines drawn; a change to one belongs in
// the other. Nothing measured is kept: each size question lays the text out again, and setText()
// only has to ask for a new layout and a repaint.
QTextOption wrapping() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

}  // namespace

WrappedText::WrappedText(const QString& text, const QFont& font, const QColor& color,
                         QWidget* parent)
    : QWidget(parent), text_(text), color_(color) {
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Without this flag in the policy, layouts would go by sizeHint() and not ask heightForWidth()
    // for the width they really give.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void WrappedText::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

WrappedText::Layout WrappedText::measure(int width) const {
    QTextLayout layout(text_, font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    Layout result;
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A widget that has not been laid out may be 0 wide, so the line width is held at 1 or
        // more. paintEvent() does the same.
        line.setLineWidth(std::max(1, width));
        height += line.height();
        ++result.lines;
    }
    layout.endLayout();
    // Rounded up, so a fraction of the last line is not lost: two lines of 28.4 make 56.8 and ask
    // for 57.
    result.height = static_cast<int>(std::ceil(height));
    return result;
}

int WrappedText::lineCount(int width) const {
    return measure(width).lines;
}

int WrappedText::heightForWidth(int width) const {
    return std::max(QFontMetrics(font()).height(), measure(width).height);
}

QSize WrappedText::sizeHint() const {
    // As wide as the text on one line, but never asking for more than a card's usual width.
    const int oneLine = QFontMetrics(font()).horizontalAdvance(text_);
    // The extra point keeps rounding in the advance from wrapping the last word. A 300-point text
    // asks for 301; a 900-point one asks for 480 and the height of its wrapped lines.
    const int width = std::min(oneLine + 1, 480);
    return {width, heightForWidth(width)};
}

QSize WrappedText::minimumSizeHint() const {
    const int width = QFontMetrics(font()).averageCharWidth() * 4;
    return {width, QFontMetrics(font()).height()};
}

void WrappedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_);
    QTextLayout layout(text_, font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width()));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
}

}  // namespace orvane
