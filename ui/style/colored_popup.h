// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QVBoxLayout>
#include <functional>

#include "core/observable.h"
#include "core/records.h"
#include "ui/style/popover.h"

namespace orvane {

class OrvaneStore;

// A face on the bar that opens a themed popover. A click on the face toggles the popover; its
// arrow points from the side that faces the bar (the state's `edge`); its body is a 246-point
// column on the popup colour, text and symbols in that colour's text colour, the scheme light on
// a light popup colour. The popover closes on a click outside it, on a click on the face, on
// Escape and through the close callback its content receives; each way ends in one
// showingChanged(false).
//
// The content is built each time the popover opens, into a column whose items are 2 points
// apart. While open it stays as built: a popup whose content must follow the store (the pet's
// reaction) calls rebuild(), or its widgets watch the store themselves. Colours and the arrow's
// side follow the store live.
class ColoredPopup : public QAbstractButton {
    Q_OBJECT

  public:
    using Close = std::function<void()>;
    using Content = std::function<void(QVBoxLayout& column, const Close& close)>;
    static constexpr int contentSpacing = 2;

    // Takes the label, the face, as a child; the face's size is the label's.
    ColoredPopup(const OrvaneStore& store, QWidget* label, Content content,
                 QWidget* parent = nullptr);

    bool showing() const { return showing_; }
    void setShowing(bool showing);
    // Opens it with its first row lit, for the keyboard: from the face's Space or Return, or
    // from the tray item's menu.
    void openFromKeyboard();

    // Builds the content again in place, while the popover is open.
    void rebuild();

    QWidget* label() const { return label_; }
    // The popover, created on first opening; nothing before.
    Popover* popover() const { return popover_; }
    ArrowEdge arrowEdge() const { return edge_; }
    const ThemeRGB& popupColor() const { return popupColor_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    void showingChanged(bool showing);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void follow(const OrvaneState& state);
    void applyLook();
    void build();
    void closed();

    QWidget* label_;
    Content content_;
    QPointer<Popover> popover_;
    bool showing_ = false;
    ArrowEdge edge_ = ArrowEdge::bottom;
    ThemeRGB popupColor_;
    ThemeRGB accent_;
    Subscription subscription_;
};

}  // namespace orvane
