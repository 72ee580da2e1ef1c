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

    // A name on one line that never widens what holds it: narrower than its text, it ends in
    // "…" and its hover help shows the whole text.
    void setElided(bool elided);
    bool isElided() const { return elided_; }
    // The text as drawn at the present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

  protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow();

    Tone tone_;
    bool following_ = false;
    bool elided_ = false;
};

}  // namespace orvane
