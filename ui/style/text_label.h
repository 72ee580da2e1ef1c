// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>

namespace orvane {

// Primary text, or the dimmed secondary text of captions and subtitles.
enum class Tone { primary, secondary };

// A label in one of the text styles whose colour follows the scheme of whatever holds it: a
// secondary label placed in a popup or on a light window dims that popup's or window's primary
// colour, and follows it when the scheme changes.
class TextLabel : public QLabel {
  public:
    TextLabel(const QString& text, const QFont& font, Tone tone = Tone::primary,
              QWidget* parent = nullptr);

    Tone tone() const { return tone_; }
    void setTone(Tone tone);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void follow();

    Tone tone_;
    bool following_ = false;
};

}  // namespace orvane
