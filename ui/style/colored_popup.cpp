// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/colored_popup.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "core/store.h"
#include "features/themes.h"
#include "ui/style/colors.h"

namespace orvane {

// Ties a clickable face to a Popover that is created on the first opening and reused afterwards.
// The constructor reads the store once and then subscribes, so follow() keeps the colours and
// arrow side current and applyLook() hands them to the popover once it exists. Clicks, keys,
// hiding and the content's close callback go through setShowing(), which fills the popover with
// build() before opening it. Closing comes back the other way: the popover's closed signal reaches
// closed(), which clears showing_ and announces it.
ColoredPopup::ColoredPopup(const OrvaneStore& store, QWidget* label, Content content,
                           QWidget* parent)
    : QAbstractButton(parent), label_(label), content_(std::move(content)) {
    auto* face = new QHBoxLayout(this);
    face->setContentsMargins(0, 0, 0, 0);
    face->setSpacing(0);
    if (label_) {
        // The label covers the face, so without this it would be the target of the clicks meant
        // for the button.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->addWidget(label_);
    }
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { setShowing(!showing_); });

    follow(store.state().get());
    subscription_ = store.state().subscribe([this](const OrvaneState& state) { follow(state); });
}

QSize ColoredPopup::sizeHint() const {
    return label_ ? label_->sizeHint() : QSize(44, 44);
}

// The label child is all that shows; the override has to exist because QAbstractButton leaves
// paintEvent() pure virtual.
void ColoredPopup::paintEvent(QPaintEvent*) {}

void ColoredPopup::follow(const OrvaneState& state) {
    const ThemeRGB popup = themes::popupTheme(state);
    const ThemeRGB accent = themes::accentTheme(state);
    const ArrowEdge edge = arrowEdgeFor(state.edge);
    if (popup == popupColor_ && accent == accent_ && edge == edge_ && popover_)
        return;
    popupColor_ = popup;
    accent_ = accent;
    edge_ = edge;
    applyLook();
}

void ColoredPopup::applyLook() {
    if (!popover_)
        return;
    const bool light = style::isLight(popupColor_);
    const QColor background = style::qColor(popupColor_);
    QPalette palette = style::schemePalette(light, accent_, background);
    const QColor text = style::textColor(popupColor_);
    // Disabled is left out, so disabled text keeps the 0.3 opacity schemePalette() gave it.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    popover_->setLook(background, light, palette);
    popover_->setArrowEdge(edge_);
}

void ColoredPopup::setShowing(bool showing) {
    if (showing == showing_)
        return;
    if (!showing) {
        // The popover's hiding reports back through closed(), whichever way it was closed.
        if (popover_ && popover_->isVisible())
            popover_->close();
        else
            closed();
        return;
    }
    if (!popover_) {
        popover_ = new Popover(this);
        connect(popover_, &Popover::closed, this, &ColoredPopup::closed);
        applyLook();
    }
    popover_->setWindowTitle(accessibleName());
    popover_->setAccessibleName(accessibleName());
    showing_ = true;
    build();
    popover_->open();
    emit showingChanged(true);
}

void ColoredPopup::openFromKeyboard() {
    setShowing(true);
    // Content that already put the focus on one of its stops keeps it there.
    if (popover_ && !popover_->stops().contains(popover_->focusWidget()))
        popover_->step(true);
}

void ColoredPopup::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
        if (showing_)
            setShowing(false);
        else
            openFromKeyboard();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ColoredPopup::rebuild() {
    if (!showing_ || !popover_)
        return;
    // The keyboard stays on the same row of the new content.
    const qsizetype at = popover_->stops().indexOf(popover_->focusWidget());
    build();
    // Rows are matched by index, since the old widgets are replaced: with the focus on index 2 and
    // only two new rows, no row is focused.
    const QList<QWidget*> stops = popover_->stops();
    if (at >= 0 && at < stops.size())
        stops[at]->setFocus(Qt::OtherFocusReason);
}

void ColoredPopup::build() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(contentSpacing);
    // The content may keep the callback longer than the popup lives; the guarded pointer turns a
    // late call into nothing.
    const QPointer<ColoredPopup> self(this);
    const Close close = [self] {
        if (self)
            self->setShowing(false);
    };
    if (content_)
        content_(*layout, close);
    popover_->setContent(column);
}

// Reached from the popover's signal and directly from setShowing(); the flag check keeps it to one
// announcement per opening.
void ColoredPopup::closed() {
    if (!showing_)
        return;
    showing_ = false;
    emit showingChanged(false);
}

void ColoredPopup::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    setShowing(false);
}

}  // namespace orvane
