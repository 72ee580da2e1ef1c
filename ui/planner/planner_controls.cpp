// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/planner/planner_controls.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/style/colors.h"
#include "ui/style/shapes.h"
#include "ui/style/text_field.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// Paints and drives the inputs of a form: an on/off switch, a stepper for a bounded whole number,
// and a picker for hours and minutes, in colours taken from the palette. The stepper and the
// picker share one arrows widget that holds no value: it only reports +1 or -1 through stepped,
// and its owner applies the step. The number stepper answers with new limits for the arrows, while
// the time picker leaves both directions open and lets its field do the stepping.
constexpr int repeatDelay = 400;  // ms before a held arrow repeats, then every repeatInterval
constexpr int repeatInterval = 90;

// The scheme is read from the text colour: ink with a lightness below 0.5 means a light
// background, so black text gives true and white text false.
bool lightScheme(const QPalette& palette) {
    return style::primary(palette).lightnessF() < 0.5;
}

// The text field's face, for fields that are not TextFields.
void paintFieldFace(QPainter& painter, const QRectF& area, const QPalette& palette, bool focused) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette);
    const bool light = lightScheme(palette);
    // Pulled in by 1 on each side, which leaves the edge of the area free for the focus ring.
    const QRectF face = area.adjusted(1, 1, -1, -1);
    painter.fillPath(style::continuousRect(face, TextField::radius),
                     light ? QColor(Qt::white) : style::withAlpha(Qt::black, 0.22));
    painter.setPen(QPen(style::withAlpha(ink, light ? 0.18 : 0.16), 1));
    painter.drawPath(style::continuousBorder(face, TextField::radius, 1));
    if (focused) {
        // The highlight is taken from the Active group, so the ring keeps its colour when the
        // palette is in another state.
        painter.setPen(
            QPen(style::withAlpha(palette.color(QPalette::Active, QPalette::Highlight), 0.8), 2));
        painter.drawPath(style::continuousBorder(area, TextField::radius + 1, 2));
    }
}

// With y growing downwards, an up chevron has a rise of -1.8: its ends sit 1.8 below the centre
// and its tip 1.8 above. The pen and brush set here stay on the caller's painter.
void chevron(QPainter& painter, QPointF centre, bool up, const QColor& color) {
    const double half = 3.2;
    const double rise = up ? -1.8 : 1.8;
    QPainterPath path;
    path.moveTo(centre.x() - half, centre.y() - rise);
    path.lineTo(centre.x(), centre.y() + rise);
    path.lineTo(centre.x() + half, centre.y() - rise);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// A time field on the text field's face; it draws its own face, so its text sits on it.
class TimeField : public QTimeEdit {
  public:
    explicit TimeField(QWidget* parent) : QTimeEdit(parent) {
        setDisplayFormat(QStringLiteral("HH:mm"));
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setFrame(false);
        setAlignment(Qt::AlignCenter);
        setFont(style::monospacedDigits(style::font(style::TextStyle::body)));
        setCurrentSection(QDateTimeEdit::HourSection);
        // timeChanged is emitted while a time is still being typed, not just when editing ends.
        setKeyboardTracking(true);
        // Stepping up from hour 23 goes to 00 instead of stopping, which fits arrows that
        // TimePicker never limits.
        setWrapping(true);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        lineEdit()->setAutoFillBackground(false);
        // The face is this field's own; the line edit inside only draws the digits.
        QPalette clear = lineEdit()->palette();
        clear.setColor(QPalette::Base, Qt::transparent);
        lineEdit()->setPalette(clear);
        lineEdit()->setTextMargins(TextField::horizontalPadding, TextField::verticalPadding,
                                   TextField::horizontalPadding, TextField::verticalPadding);
    }

    // The width is measured on "00:00"; with digits of equal width the field needs the same room
    // whatever time it shows.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(QStringLiteral("00:00")) +
                    2 * TextField::horizontalPadding + 12,
                metrics.height() + 2 * TextField::verticalPadding + 4};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    // The base paintEvent is not called, so no native frame covers this face. The digits still
    // appear because the line edit is a child widget, painted after its parent.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFieldFace(painter, QRectF(rect()), palette(), hasFocus());
    }
};

}  // namespace

ToggleSwitch::ToggleSwitch(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setAccessibleName(label);
    // Being checkable makes QAbstractButton flip the state on a click or the space bar and emit
    // toggled; this class adds the look.
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setFont(style::font(style::TextStyle::body));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize ToggleSwitch::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + gap + trackWidth + 2,
            std::max(metrics.height(), trackHeight) + 4};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette());
    const bool light = lightScheme(palette());

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    painter.setFont(font());
    painter.setPen(isEnabled() ? ink : style::withAlpha(ink, 0.3));
    painter.drawText(QRect(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());

    const QRectF track(textWidth + gap, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    const QPainterPath pill = style::capsule(track);
    QColor fill = isChecked() ? palette().color(QPalette::Active, QPalette::Highlight)
                              : style::withAlpha(ink, light ? 0.12 : 0.18);
    if (isChecked())
        fill.setAlpha(255);
    if (isDown())
        fill = fill.darker(112);
    painter.fillPath(pill, fill);
    painter.setPen(QPen(style::withAlpha(Qt::black, light ? 0.10 : 0.25), 1));
    // The inset of half a pixel keeps the outline, 1 wide, inside the pill instead of across its
    // edge.
    painter.drawPath(style::capsule(track.adjusted(0.5, 0.5, -0.5, -0.5)));

    // The knob is 18 - 4 = 14 across. Off, it starts 2 from the track's left end; on, at 32 - 2 -
    // 14 = 16.
    const double knob = trackHeight - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    const QRectF knobRect(x, track.top() + 2, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::withAlpha(Qt::black, 0.25));
    painter.drawEllipse(knobRect.translated(0, 0.6));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(200, 200, 200));
    painter.drawEllipse(knobRect);

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(style::withAlpha(palette().color(QPalette::Active, QPalette::Highlight), 0.7), 2));
        painter.drawPath(style::capsule(track.adjusted(-2, -2, 2, 2)));
    }
}

StepperArrows::StepperArrows(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The default suits arrows beside a field that takes the keys itself. An owner without such a
    // field sets another policy, which keyPressEvent checks.
    setFocusPolicy(Qt::NoFocus);
}

void StepperArrows::setLimits(bool canStepUp, bool canStepDown) {
    if (canUp_ == canStepUp && canDown_ == canStepDown)
        return;
    canUp_ = canStepUp;
    canDown_ = canStepDown;
    update();
}

void StepperArrows::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style::primary(palette());
    const bool light = lightScheme(palette());
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = style::continuousRect(face, 5);
    painter.fillPath(shape, light ? QColor(Qt::white) : style::withAlpha(Qt::white, 0.15));
    if (pressed_ != 0) {
        // Up shades the top half and down the bottom one. The clip cuts the whole rounded shape,
        // so the outer corners stay round, and restore() lifts it before the outline and chevrons
        // are drawn.
        const QRectF half(face.left(), pressed_ > 0 ? face.top() : face.center().y(), face.width(),
                          face.height() / 2);
        painter.save();
        painter.setClipRect(half);
        painter.fillPath(shape, style::withAlpha(ink, 0.14));
        painter.restore();
    }
    painter.setPen(QPen(style::withAlpha(ink, light ? 0.16 : 0.14), 1));
    painter.drawPath(shape);
    const double mid = face.center().y();
    // At the hinted height of 22 the face is 21 high with its middle at 11, so the chevrons are
    // centred at 11 - 5.25 + 0.5 = 6.25 and at 15.75.
    chevron(painter, QPointF(face.center().x(), mid - face.height() / 4 + 0.5), true,
            canUp_ && isEnabled() ? ink : style::withAlpha(ink, 0.3));
    chevron(painter, QPointF(face.center().x(), mid + face.height() / 4 - 0.5), false,
            canDown_ && isEnabled() ? ink : style::withAlpha(ink, 0.3));
    if (hasFocus()) {
        painter.setPen(QPen(style::focusRing(palette()), style::focusRingWidth));
        painter.drawPath(style::continuousRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5));
    }
}

void StepperArrows::keyPressEvent(QKeyEvent* event) {
    const int steps = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    // Keys passed to the base class are ignored there and go on to the parent. Up or Down at its
    // limit is still consumed here, but emits nothing.
    if (steps == 0 || focusPolicy() == Qt::NoFocus) {
        QWidget::keyPressEvent(event);
        return;
    }
    if ((steps > 0 && canUp_) || (steps < 0 && canDown_))
        emit stepped(steps);
}

void StepperArrows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The direction is fixed at the press: with a height of 22, a y under 11 means up, the rest
    // down. Moving the pointer while holding does not change it.
    pressed_ = event->position().y() < height() / 2.0 ? 1 : -1;
    step();
    repeatTimer_ = startTimer(repeatDelay);
    update();
}

void StepperArrows::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = 0;
    if (repeatTimer_) {
        killTimer(repeatTimer_);
        repeatTimer_ = 0;
    }
    update();
}

void StepperArrows::timerEvent(QTimerEvent* event) {
    if (event->timerId() != repeatTimer_)
        return;
    // The first tick comes after 400 ms and is followed by ticks of 90 ms, each started by the one
    // before. A held arrow thus steps at about 0, 400, 490 and 580 ms, until the release kills the
    // timer.
    killTimer(repeatTimer_);
    repeatTimer_ = pressed_ != 0 ? startTimer(repeatInterval) : 0;
    step();
}

// The limits are read again for each step, so a held arrow goes quiet once its owner closes that
// direction, though the timer runs on until the release.
void StepperArrows::step() {
    if ((pressed_ > 0 && canUp_) || (pressed_ < 0 && canDown_))
        emit stepped(pressed_);
}

// The value starts at the minimum, without a signal. The minimum must not exceed the maximum, or
// std::clamp in setValue has undefined behaviour.
CountStepper::CountStepper(int minimum, int maximum, const QString& suffix, QWidget* parent)
    : QWidget(parent),
      minimum_(minimum),
      maximum_(maximum),
      value_(minimum),
      suffix_(suffix),
      label_(new QLabel(this)),
      arrows_(new StepperArrows(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(style::monospacedDigits(style::font(style::TextStyle::body)));
    row->addWidget(label_);
    row->addWidget(arrows_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    arrows_->setFocusPolicy(Qt::TabFocus);
    setFocusProxy(arrows_);
    connect(arrows_, &StepperArrows::stepped, this,
            [this](int steps) { setValue(value_ + steps); });
    refresh();
}

// A value out of range moves to the nearest end: with a minimum of 1, setValue(0) gives 1. The
// value and label change before the signal goes out, so a slot reads the new ones.
void CountStepper::setValue(int value) {
    value = std::clamp(value, minimum_, maximum_);
    if (value == value_)
        return;
    value_ = value;
    refresh();
    emit valueChanged(value_);
}

QString CountStepper::text() const {
    return label_->text();
}

void CountStepper::refresh() {
    label_->setText(QString::number(value_) + suffix_);
    setAccessibleName(label_->text());
    arrows_->setAccessibleName(label_->text());
    // These are two arguments: up is open below the maximum, down above the minimum. In a range of
    // 1 to 5, a value of 1 gives true and false.
    arrows_->setLimits(value_<maximum_, value_> minimum_);
}

TimePicker::TimePicker(QWidget* parent)
    : QWidget(parent), field_(new TimeField(this)), arrows_(new StepperArrows(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(field_);
    row->addWidget(arrows_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusProxy(field_);
    // Typing, stepping and setTime() all reach listeners through this relay, so blocking the
    // picker's own signals is enough to show a time silently.
    connect(field_, &QTimeEdit::timeChanged, this, &TimePicker::timeChanged);
    connect(arrows_, &StepperArrows::stepped, this, [this](int steps) {
        // stepBy acts on the field's current section, the hour at first. The arrows take no focus
        // here, so the field gets it and the next keys go there.
        field_->stepBy(steps);
        field_->setFocus(Qt::OtherFocusReason);
    });
}

QTime TimePicker::time() const {
    return field_->time();
}

void TimePicker::setTime(const QTime& time) {
    field_->setTime(time);
}

}  // namespace orvane
