// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/tool_tip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>

#include "ui/style/user_text.h"

namespace orvane::style {
namespace {

constexpr const char* filterName = "plainToolTip";

// Shows the widget's tool tip as rich text that says exactly the plain text; pre-wrap keeps its
// spaces and line breaks and still lets a long text wrap.
class PlainToolTip final : public QObject {
  public:
    explicit PlainToolTip(QWidget* widget) : QObject(widget) { setObjectName(filterName); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString text = widget->toolTip();
        if (text.isEmpty())
            return false;
        showPlainToolTip(static_cast<QHelpEvent*>(event)->globalPos(), text, widget);
        return true;
    }
};

}  // namespace

void showPlainToolTip(const QPoint& at, const QString& text, QWidget* widget) {
    QToolTip::showText(at,
                       QStringLiteral("<span style=\"white-space:pre-wrap\">") +
                           text.toHtmlEscaped() + QStringLiteral("</span>"),
                       widget, QRect(), widget != nullptr ? widget->toolTipDuration() : -1);
}

void setPlainToolTip(QWidget& widget, const QString& text) {
    if (widget.findChild<QObject*>(QLatin1String(filterName), Qt::FindDirectChildrenOnly) ==
        nullptr)
        widget.installEventFilter(new PlainToolTip(&widget));
    widget.setToolTip(userText(text));
}

}  // namespace orvane::style
