// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bar/text_block.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/style/colors.h"

namespace orvane {
namespace {

// Draws one text, on a single line where it fits and otherwise wrapped, shrunk or cut. fit() turns
// a width into a scale, lines and a size; sizeHint, heightForWidth and paintEvent all go through
// it, which keeps measuring and painting in agreement. Setters that can change the size end in
// relayout(), those that only change the look in a repaint. Shrinking goes down by this step, a
// twentieth of the full size at a time.
constexpr double scaleStep = 0.05;

// Rounded up, so that a text 41.2 wide gets 42 pixels and loses nothing at its edge.
int ceilWidth(const QFontMetricsF& metrics, const QString& text) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
}

// The first line counts its height, each further one the line spacing: with a height of 15 and a
// spacing of 18, three lines take 51. paintEvent advances by the same amounts.
int blockHeight(const QFontMetricsF& metrics, qsizetype lines) {
    if (lines <= 0)
        return 0;
    return static_cast<int>(
        std::ceil(metrics.height() + static_cast<double>(lines - 1) * metrics.lineSpacing()));
}

}  // namespace

TextBlock::TextBlock(const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent), text_(text) {
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    relayout();
}

void TextBlock::setText(const QString& text) {
    if (text == text_)
        return;
    // A hidden block (the clock's other axis) is measured once it shows: measuring loads a font
    // engine for a face and size that may never be drawn.
    if (isHidden()) {
        text_ = text;
        updateGeometry();
        return;
    }
    // Measured before the text is replaced. When the size stays the same, the text is only
    // repainted and the surrounding layout is left alone.
    const QSize before = sizeHint();
    text_ = text;
    if (sizeHint() != before)
        updateGeometry();
    update();
}

void TextBlock::setTone(Tone tone) {
    if (tone == tone_)
        return;
    tone_ = tone;
    update();
}

// A valid color overrides the tone; setting an invalid one brings the tone back.
void TextBlock::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    update();
}

void TextBlock::setPadding(const QMargins& padding) {
    padding_ = padding;
    relayout();
}

// Zero means no limit, and negative values count as zero.
void TextBlock::setMaxLines(int lines) {
    maxLines_ = std::max(0, lines);
    relayout();
}

// The lower bound keeps the font from vanishing. At 1 the text never shrinks, because fit's first
// step, 0.95, is already below the minimum.
void TextBlock::setMinimumScale(double scale) {
    minimumScale_ = std::clamp(scale, 0.1, 1.0);
    relayout();
}

void TextBlock::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

// Forgets the widest width so far, so that keeping starts from the present text.
void TextBlock::setKeepsWidestWidth(bool keeps) {
    keepsWidest_ = keeps;
    widest_ = 0;
    relayout();
}

// Layouts heed heightForWidth only when the size policy says so, hence the fresh flag after each
// change of settings. This replaces the whole policy, so one set from outside lasts only until the
// next call.
void TextBlock::relayout() {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(hasHeightForWidth());
    setSizePolicy(policy);
    updateGeometry();
    update();
}

// A font has its size either in pixels or in points, and pixelSize() is -1 for the latter. Pixels
// are rounded and kept at 1 or more: 13 at 0.95 is 12.35, so 12.
QFont TextBlock::scaledFont(double scale) const {
    QFont scaled = font();
    if (scale < 1) {
        if (scaled.pixelSize() > 0)
            scaled.setPixelSize(
                std::max(1, static_cast<int>(std::lround(scaled.pixelSize() * scale))));
        else
            scaled.setPointSizeF(scaled.pointSizeF() * scale);
    }
    return scaled;
}

// Greedy wrapping at spaces; a word wider than the line stays whole on its own line.
QStringList TextBlock::wrap(const QFont& font, int width) const {
    const QFontMetricsF metrics(font);
    QStringList lines;
    QString line;
    for (const QString& word : text_.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || metrics.horizontalAdvance(candidate) <= width) {
            line = candidate;
        } else {
            lines.append(line);
            line = word;
        }
    }
    // A text without words still gives one empty line, so callers always have a line to measure.
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line);
    return lines;
}

// Though const, it records the widest width when asked to keep it: texts 40 and then 36 wide both
// report 40, so a changing text does not make its neighbours jump.
int TextBlock::naturalWidth() const {
    const int natural = ceilWidth(QFontMetricsF(font()), text_);
    if (!keepsWidest_)
        return natural;
    widest_ = std::max(widest_, natural);
    return widest_;
}

// Takes the first that works: the whole text on one line, wrapped at full size, then ever smaller
// scales, and finally the minimum scale with surplus lines dropped. The size it returns leaves out
// the padding.
TextBlock::Fit TextBlock::fit(int width) const {
    const int available = std::max(1, width - padding_.left() - padding_.right());
    const auto measured = [&](double scale, QStringList lines) {
        const QFontMetricsF metrics(scaledFont(scale));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, ceilWidth(metrics, line));
        const QSize size(std::min(widest, available), blockHeight(metrics, lines.size()));
        return Fit{scale, std::move(lines), size};
    };
    const auto fits = [&](double scale, const QStringList& lines) {
        if (maxLines_ > 0 && lines.size() > maxLines_)
            return false;
        const QFontMetricsF metrics(scaledFont(scale));
        // The small slack keeps a line that fits exactly from being refused over a rounding error.
        return std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
            return metrics.horizontalAdvance(line) <= available + 0.01;
        });
    };

    if (fits(1, {text_}))
        return measured(1, {text_});
    // Without a line limit wrapping is always accepted, even if one word is too wide. With a
    // limit, such a word fails the check and leads on to shrinking.
    if (maxLines_ != 1) {
        QStringList lines = wrap(font(), available);
        if (maxLines_ == 0 || fits(1, lines))
            return measured(1, std::move(lines));
    }
    // With a minimum of 0.8 this tries 0.95, 0.90, 0.85 and 0.80. Repeated subtraction can land a
    // hair below 0.8, and the tiny margin still lets that last step in.
    for (double scale = 1 - scaleStep; scale > minimumScale_ - 1e-9; scale -= scaleStep) {
        QStringList lines =
            maxLines_ == 1 ? QStringList{text_} : wrap(scaledFont(scale), available);
        if (fits(scale, lines))
            return measured(scale, std::move(lines));
    }
    // Reached only with a line limit. A line still too wide here is shortened with an ellipsis
    // when painted.
    QStringList lines =
        maxLines_ == 1 ? QStringList{text_} : wrap(scaledFont(minimumScale_), available);
    if (maxLines_ > 0 && lines.size() > maxLines_)
        lines = lines.mid(0, maxLines_);
    return measured(minimumScale_, std::move(lines));
}

QSize TextBlock::sizeHint() const {
    const int horizontal = padding_.left() + padding_.right();
    // Capped at the maximum width before the height is worked out, so a text that must wrap there
    // reports the height of its wrapped lines.
    const int width = std::min(naturalWidth() + horizontal, maximumWidth());
    return {width, fit(width).size.height() + padding_.top() + padding_.bottom()};
}

QSize TextBlock::minimumSizeHint() const {
    const QSize hint = sizeHint();
    // A single line can shrink to its minimum scale: 100 wide at a minimum of 0.8 may go down to
    // 80 plus padding.
    if (maxLines_ == 1)
        return {std::min(hint.width(), static_cast<int>(std::ceil(naturalWidth() * minimumScale_)) +
                                           padding_.left() + padding_.right()),
                hint.height()};
    // Wrapping text can narrow down to its widest word.
    const QFontMetricsF metrics(font());
    int widestWord = 0;
    for (const QString& word : text_.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widestWord = std::max(widestWord, ceilWidth(metrics, word));
    return {std::min(hint.width(), widestWord + padding_.left() + padding_.right()),
            blockHeight(metrics, 1) + padding_.top() + padding_.bottom()};
}

int TextBlock::heightForWidth(int width) const {
    // A layout may ask with more room than the block will ever take.
    return fit(std::min(width, maximumWidth())).size.height() + padding_.top() + padding_.bottom();
}

void TextBlock::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The widest width was measured in the old font and would hold the block too wide or too
    // narrow.
    if (event->type() == QEvent::FontChange) {
        widest_ = 0;
        updateGeometry();
    }
}

void TextBlock::paintEvent(QPaintEvent*) {
    const QRect area = rect().marginsRemoved(padding_);
    if (area.isEmpty() || text_.isEmpty())
        return;
    // Laid out for the real width, which may differ from the one the hint assumed.
    const Fit laid = fit(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont drawn = scaledFont(laid.scale);
    painter.setFont(drawn);
    painter.setPen(color_.isValid()         ? color_
                   : tone_ == Tone::primary ? style::primary(palette())
                                            : style::secondary(palette()));
    const QFontMetricsF metrics(drawn);
    // QRect::bottom() is the last row inside, hence the 1: with rows 0 to 19 and a block 14 high,
    // bottom alignment starts at 6. With neither flag the block is centred, here at 3.
    const double blockTop = (alignment_ & Qt::AlignTop) ? area.top()
                            : (alignment_ & Qt::AlignBottom)
                                ? area.bottom() + 1 - laid.size.height()
                                : area.top() + (area.height() - laid.size.height()) / 2.0;
    const Qt::Alignment horizontal = alignment_ & Qt::AlignHorizontal_Mask;
    double y = blockTop;
    for (const QString& line : laid.lines) {
        // Changes only a line wider than the area, such as a long word that cannot be wrapped.
        const QString shown = metrics.elidedText(line, Qt::ElideRight, area.width());
        const QRectF lineArea(area.left(), y, area.width(), metrics.height());
        painter.drawText(
            lineArea, static_cast<int>(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
        y += metrics.lineSpacing();
    }
}

}  // namespace orvane
