// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace orvane::style {

// Gives the widget hover help that shows the text as written. Qt reads a tool tip that looks
// like markup as rich text (a group named "<b>x</b>" would show a bold x), so user text never
// reaches Qt's tool tip as it is: the widget keeps the plain text (also its accessible
// description) and shows it escaped. Every hover text of the bar goes through here.
void setPlainToolTip(QWidget& widget, const QString& text);

}  // namespace orvane::style
