// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/tool_tip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>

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
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("<span style=\"white-space:pre-wrap\">") +
                               text.toHtmlEscaped() + QStringLiteral("</span>"),
                           widget, QRect(), widget->toolTipDuration());
        return true;
    }
};

}  // namespace

void setPlainToolTip(QWidget& widget, const QString& text) {
    if (widget.findChild<QObject*>(QLatin1String(filterName), Qt::FindDirectChildrenOnly) ==
        nullptr)
        widget.installEventFilter(new PlainToolTip(&widget));
    widget.setToolTip(text);
}

}  // namespace orvane::style
