// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRectF>
#include <QSize>
#include <QString>
#include <map>
#include <tuple>

class QPainter;

namespace orvane {

// The toolkit's push button styles: standard (a faint rounded face) and prominent (filled with
// a tint).
enum class ButtonLook { standard, prominent };

namespace style {

// How a button face is drawn, for widgets and for list rows that paint their own buttons.
struct ButtonFace {
    ButtonLook look = ButtonLook::standard;
    QString text;
    QColor fill;       // prominent only; invalid: the palette's highlight (the window's tint)
    QColor textColor;  // prominent only; invalid: the tint's own text colour
    bool enabled = true;
    bool pressed = false;
    bool focused = false;
};

inline constexpr int buttonHorizontalPadding = 12;
inline constexpr int buttonVerticalPadding = 6;
inline constexpr double buttonRadius = 6;

QSize buttonSize(const QFont& font, const QString& text);
void paintButton(QPainter& painter, const QRectF& area, const QPalette& palette, const QFont& font,
                 const ButtonFace& face);

// Faces drawn once and then copied, for a list that draws the same few buttons on every row. It
// keeps a handful of faces (every look, state and size it was asked for, up to a limit).
class ButtonFaceCache {
  public:
    static constexpr std::size_t limit = 32;

    void paint(QPainter& painter, const QRect& area, const QPalette& palette, const QFont& font,
               const ButtonFace& face);

  private:
    using Key = std::tuple<QString, int, QRgb, QRgb, bool, bool, bool, int, int, qreal, QRgb, QRgb,
                           QString>;
    std::map<Key, QPixmap> faces_;
};

}  // namespace style

// A push button in one of the looks, following the palette of whatever holds it (its text is the
// primary colour, a prominent face is the window's tint unless given its own).
class PushButton : public QPushButton {
    Q_OBJECT

  public:
    explicit PushButton(const QString& text, ButtonLook look = ButtonLook::standard,
                        QWidget* parent = nullptr);

    ButtonLook look() const { return look_; }
    // A prominent face of its own colour, and the text on it; invalid colours return to the tint.
    void setTint(const QColor& fill, const QColor& text = QColor());

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ButtonLook look_;
    QColor fill_;
    QColor text_;
};

}  // namespace orvane
