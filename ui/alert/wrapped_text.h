// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace orvane {

// Text that takes the width it is given and as many lines as it needs: it breaks at word
// boundaries and, inside a word longer than a line, anywhere, so a long title never widens its
// window and is never cut.
class WrappedText : public QWidget {
  public:
    WrappedText(const QString& text, const QFont& font, const QColor& color,
                QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    // The lines the text takes at a width.
    int lineCount(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Layout {
        int lines = 0;
        int height = 0;
    };
    Layout measure(int width) const;

    QString text_;
    QColor color_;
};

}  // namespace orvane
