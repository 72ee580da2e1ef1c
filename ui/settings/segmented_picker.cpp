// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/segmented_picker.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>

#include "ui/settings/settings_look.h"
#include "ui/style/colors.h"
#include "ui/style/shapes.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using Picker = SegmentedPicker;

// One segment. Checked means selected, which accessibility reports too.
class SegmentButton : public QAbstractButton {
  public:
    SegmentButton(const Segment& segment, QWidget* parent)
        : QAbstractButton(parent), symbol_(segment.symbol) {
        setText(segment.text);
        // A segment with only a symbol has no text to announce, so its value serves as the
        // accessible name.
        setAccessibleName(segment.text.isEmpty() ? segment.value : segment.text);
        setCheckable(true);
        // Focus arrives by the Tab key only; a click selects without moving the focus here.
        setFocusPolicy(Qt::TabFocus);
        // The font must be set before the picker calls contentWidth, which measures the text with
        // it.
        setFont(style::font(style::TextStyle::body));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // A symbol takes precedence over a text. At 15 points it counts as 21 pixels wide, so with 12
    // of padding on both sides the hint is 45.
    int contentWidth() const {
        if (!symbol_.empty())
            return static_cast<int>(Picker::symbolPoints * 1.4);
        return fontMetrics().horizontalAdvance(text());
    }

    QSize sizeHint() const override {
        return {contentWidth() + 2 * Picker::segmentPadding, Picker::segmentHeight};
    }

  protected:
    // Painted from back to front: the raised face or the pressed tint, then the focus ring, then
    // the symbol or text, so the content stays on top.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = style::primary(palette());
        const bool light = settings::lightScheme(palette());
        if (isChecked()) {
            const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            const QPainterPath shape = style::continuousRect(face, Picker::faceRadius);
            // The shadow is the same shape moved down by 0.6 and painted first, so the face leaves
            // only a thin edge of it showing below.
            painter.fillPath(shape.translated(0, 0.6), style::withAlpha(Qt::black, 0.12));
            painter.fillPath(shape, light ? QColor(Qt::white) : style::withAlpha(Qt::white, 0.26));
        } else if (isDown()) {
            painter.fillPath(style::continuousRect(QRectF(rect()), Picker::faceRadius),
                             style::withAlpha(ink, 0.08));
        }
        if (hasFocus()) {
            // The ring's path is drawn one pixel inside the widget, because painting is clipped at
            // its edge.
            painter.setPen(QPen(style::focusRing(palette()), style::focusRingWidth));
            painter.drawPath(
                style::continuousRect(QRectF(rect()).adjusted(1, 1, -1, -1), Picker::faceRadius));
        }
        const QColor shown = isEnabled() ? ink : style::withAlpha(ink, 0.3);
        if (!symbol_.empty()) {
            style::drawSymbol(painter, QRectF(rect()), symbol_, Picker::symbolPoints, shown);
            return;
        }
        painter.setPen(shown);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

    // A click selects; it never unselects.
    void nextCheckState() override {}

  private:
    std::string symbol_;
};

// The faint rounded background behind the segments. Its size comes from the row laid out in it:
// segments 24 high with an inset of 2 on each side make it 28 high.
class Track : public QWidget {
  public:
    explicit Track(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = style::primary(palette());
        const QPainterPath shape = style::continuousRect(QRectF(rect()), Picker::trackRadius);
        painter.fillPath(shape,
                         style::withAlpha(ink, settings::lightScheme(palette()) ? 0.07 : 0.1));
    }
};

}  // namespace

SegmentedPicker::SegmentedPicker(const QString& label, std::vector<Segment> segments,
                                 Placement placement, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)), track_(new Track(this)) {
    setAccessibleName(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new TextLabel(label, style::font(style::TextStyle::body), Tone::primary, this),
                   0, Qt::AlignVCenter);
    // The stretch takes up the spare width: before the track it pushes the control to the far end,
    // after it the control stays beside the label.
    if (placement == Placement::trailing)
        row->addStretch(1);
    row->addWidget(track_, 0, Qt::AlignVCenter);
    if (placement == Placement::afterLabel)
        row->addStretch(1);

    auto* segmentsRow = new QHBoxLayout(track_);
    segmentsRow->setContentsMargins(trackInset, trackInset, trackInset, trackInset);
    segmentsRow->setSpacing(0);
    int widest = 0;
    for (const Segment& segment : segments_) {
        auto* button = new SegmentButton(segment, track_);
        widest = std::max(widest, button->contentWidth());
        // The value is captured by copy. After picked has been emitted the handler still uses the
        // picker, so a directly connected slot must not delete it. If the owner does not call
        // setSelected in response, refresh leaves the old segment marked.
        connect(button, &QAbstractButton::clicked, this, [this, value = segment.value] {
            if (value != selected_)
                emit picked(value);
            refresh();
        });
        segmentsRow->addWidget(button);
        buttons_.push_back(button);
    }
    // Equal segments, as wide as the widest content needs.
    for (QAbstractButton* button : buttons_)
        button->setFixedSize(widest + 2 * segmentPadding, segmentHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refresh();
}

// An index outside 0 to count() - 1 gives null, so callers must check the result.
QAbstractButton* SegmentedPicker::segment(int index) const {
    return index >= 0 && index < count() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

void SegmentedPicker::setSelected(const QString& value) {
    if (value == selected_)
        return;
    selected_ = value;
    refresh();
}

// The only place that changes the checked marks, since a click does not toggle a segment by
// itself. Buttons and segments are matched by index, so both lists must keep the same order and
// length. Segments that share a value are marked together.
void SegmentedPicker::refresh() {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(segments_[i].value == selected_);
}

}  // namespace orvane
