// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui_style/read_text.h"

namespace orvane::testing_support {

// How a person would name a control: its accessible name, else its text, else its class.
inline std::string describe(const QWidget* widget) {
    if (!widget)
        return "nothing";
    // As a reader says it: the isolate marks around user text are silent.
    if (!widget->accessibleName().isEmpty())
        return readText(widget->accessibleName()).toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && !button->text().isEmpty())
        return readText(button->text()).toStdString();
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return "field " + field->placeholderText().toStdString();
    return widget->metaObject()->className();
}

// A window's page and the controls Tab must reach on it, in order.
struct TabOrderCase {
    const char* tab;
    std::vector<std::string> order;

    friend void PrintTo(const TabOrderCase& c, std::ostream* out) { *out << c.tab; }
};

// Where the window system sends a key: the open popup's focused row (or the popup itself), else
// the focused widget.
inline QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

inline void pressKey(Qt::Key key) {
    QWidget* target = keyTarget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Tabs on until the named control has the focus.
inline bool tabTo(const std::string& name) {
    for (int i = 0; i < 100; ++i) {
        if (describe(QApplication::focusWidget()) == name)
            return true;
        pressKey(Qt::Key_Tab);
    }
    return false;
}

// Whether the user works it: buttons, sliders, spin boxes, text fields, lists and whatever else
// says it takes the focus by Tab. Scroll bars are left to the wheel and the areas they scroll.
inline bool interactive(const QWidget* widget) {
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// The controls shown in a window now, where the keyboard must reach them.
inline std::vector<QWidget*> shownControls(QWidget& window) {
    std::vector<QWidget*> found;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->isEnabled() && interactive(widget) &&
            !widget->focusProxy())
            found.push_back(widget);
    }
    return found;
}

// Presses Tab in the active window from where the focus is until the focus comes back round;
// the widgets reached, in order, the first one once. A widget that keeps the focus for a few
// presses (a time field moving from the hours to the minutes) counts once. Stops after `limit`
// presses: a trap.
inline std::vector<QWidget*> tabChain(QWidget& window, int limit = 300) {
    std::vector<QWidget*> reached;
    for (int i = 0; i < limit; ++i) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!reached.empty() && now == reached.back())
            continue;
        if (!reached.empty() && now == reached.front())
            return reached;
        reached.push_back(now);
    }
    return reached;
}

// The chain read from a given control on, so an expected order can start anywhere.
inline std::vector<std::string> chainFrom(const std::vector<std::string>& chain,
                                          const std::string& first) {
    const auto start = std::find(chain.begin(), chain.end(), first);
    if (start == chain.end())
        return chain;
    std::vector<std::string> turned(start, chain.end());
    turned.insert(turned.end(), chain.begin(), start);
    return turned;
}

inline std::vector<std::string> described(const std::vector<QWidget*>& widgets) {
    std::vector<std::string> names;
    names.reserve(widgets.size());
    for (const QWidget* widget : widgets)
        names.push_back(describe(widget));
    return names;
}

// The shown controls no Tab reaches.
inline std::vector<std::string> unreached(QWidget& window, const std::vector<QWidget*>& chain) {
    std::vector<std::string> missing;
    for (QWidget* control : shownControls(window)) {
        if (std::find(chain.begin(), chain.end(), control) == chain.end())
            missing.push_back(describe(control) + " (" + control->metaObject()->className() + ")");
    }
    return missing;
}

}  // namespace orvane::testing_support
