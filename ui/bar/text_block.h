// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QWidget>

namespace orvane {

// A text drawn in a colour read from the palette at paint time (so it follows the scheme of the
// popup or bar that holds it) or in a fixed colour. It wraps at word boundaries up to a line
// limit (none by default) and, when that is still too wide for its width, shrinks its font down
// to a minimum scale, the way a label with a line limit and a minimum scale factor does.
class TextBlock : public QWidget {
  public:
    enum class Tone { primary, secondary };

    TextBlock(const QString& text, const QFont& font, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // Repaints, and asks for a new layout when the size changes, only when the text differs.
    void setText(const QString& text);
    void setTone(Tone tone);
    // A fixed colour; an invalid colour returns to the tone.
    void setColor(const QColor& color);
    void setPadding(const QMargins& padding);
    // 0: as many lines as it takes.
    void setMaxLines(int lines);
    void setMinimumScale(double scale);
    void setAlignment(Qt::Alignment alignment);
    // The widest the text was while shown, kept as the natural width, so a changing figure (a
    // clock) does not move its neighbours each time its width changes by a digit.
    void setKeepsWidestWidth(bool keeps);

    // How the text is laid out in a width: the font scale and the lines.
    struct Fit {
        double scale = 1;
        QStringList lines;
        QSize size;  // of the text alone, without padding
    };
    Fit fit(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ != 1; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QFont scaledFont(double scale) const;
    QStringList wrap(const QFont& font, int width) const;
    int naturalWidth() const;
    void relayout();

    QString text_;
    Tone tone_ = Tone::primary;
    QColor color_;
    QMargins padding_;
    int maxLines_ = 0;
    double minimumScale_ = 1;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool keepsWidest_ = false;
    mutable int widest_ = 0;
};

}  // namespace orvane
