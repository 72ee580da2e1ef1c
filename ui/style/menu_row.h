// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <functional>
#include <optional>
#include <string>

namespace orvane {

// One row of a popup menu: an optional symbol in a 20-point slot, the title, then blank space,
// all of it clickable, with a faint rounded highlight while the pointer is over it. The title
// and symbol take the palette's primary colour, which a ColoredPopup sets to its text colour.
//
// The keyboard's row (reached with the arrows or Tab) carries the same highlight; Space or Return
// runs it. The pointer coming onto a row takes the keyboard's place with it, so only one row is
// ever lit.
class MenuRow : public QAbstractButton {
    Q_OBJECT

  public:
    static constexpr int iconSlot = 20;
    static constexpr int spacing = 10;
    static constexpr int minimumGap = 8;
    static constexpr int verticalPadding = 8;
    static constexpr int horizontalPadding = 10;
    static constexpr double highlightRadius = 6;
    static constexpr double highlightOpacity = 0.13;

    MenuRow(const QString& title, std::optional<std::string> icon, std::function<void()> action,
            QWidget* parent = nullptr);

    const std::optional<std::string>& icon() const { return icon_; }
    bool hovered() const { return hovered_; }
    // Lit: under the pointer, or the keyboard's row.
    bool highlighted() const;

    // Where the title begins, in the row's coordinates.
    int titleLeft() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void setHovered(bool hovered);

    std::optional<std::string> icon_;
    std::function<void()> action_;
    bool hovered_ = false;
    bool keyed_ = false;  // the focus came from the keyboard
};

}  // namespace orvane
