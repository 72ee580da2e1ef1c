// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QTime>
#include <QTimeEdit>
#include <QWidget>

class QLabel;

namespace orvane {

// The toolkit's switch: a label and a pill whose knob slides to the trailing end when on. The
// label is part of the control, so a click on it toggles too.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

  public:
    static constexpr int trackWidth = 32;
    static constexpr int trackHeight = 18;
    static constexpr int gap = 8;

    explicit ToggleSwitch(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The small up and down arrows of a stepper, one above the other in a rounded face. A press
// steps once; holding it repeats, as on any spin box. Where the arrows are the stepper's only
// control (not beside a field), they take the focus by Tab and the Up and Down keys step.
class StepperArrows : public QWidget {
    Q_OBJECT

  public:
    static constexpr int faceWidth = 15;
    static constexpr int faceHeight = 22;

    explicit StepperArrows(QWidget* parent = nullptr);

    void setLimits(bool canStepUp, bool canStepDown);
    bool canStepUp() const { return canUp_; }
    bool canStepDown() const { return canDown_; }

    QSize sizeHint() const override { return {faceWidth, faceHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    void stepped(int steps);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void step();

    bool canUp_ = true;
    bool canDown_ = true;
    int pressed_ = 0;  // +1 up, -1 down
    int repeatTimer_ = 0;
};

// A stepper over a whole number in a range, labelled with the number and a fixed suffix: "3
// reminders". The label has no singular form.
class CountStepper : public QWidget {
    Q_OBJECT

  public:
    CountStepper(int minimum, int maximum, const QString& suffix, QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int value);
    QString text() const;
    StepperArrows* arrows() const { return arrows_; }

  signals:
    void valueChanged(int value);

  private:
    void refresh();

    int minimum_;
    int maximum_;
    int value_;
    QString suffix_;
    QLabel* label_;
    StepperArrows* arrows_;
};

// The toolkit's time picker for hours and minutes: a 24-hour field, on the text field's face,
// with stepper arrows beside it that step the hour or minute the caret is in.
class TimePicker : public QWidget {
    Q_OBJECT

  public:
    explicit TimePicker(QWidget* parent = nullptr);

    QTime time() const;
    void setTime(const QTime& time);
    QTimeEdit* field() const { return field_; }

  signals:
    void timeChanged(const QTime& time);

  private:
    QTimeEdit* field_;
    StepperArrows* arrows_;
};

}  // namespace orvane
