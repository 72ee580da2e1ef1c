// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/floating_panel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/linux/x11_panel.h"
#include "platform/wayland/panel_session.h"

namespace orvane {

FloatingPanel::FloatingPanel()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setWindowTitle("Orvane");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The shell sets the bar's size; the content's own minimum must not widen a side bar.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    resize(850, 62);
    winId();  // create the native window now, so it is a dock window before it is first mapped
}

void FloatingPanel::setContent(QWidget* content) {
    layout()->addWidget(content);
}

bool FloatingPanel::event(QEvent* event) {
    if (event->type() == QEvent::WinIdChange && windowHandle()) {
        if (QGuiApplication::platformName() == QLatin1String("wayland"))
            platform::markLayerShellPanel(*windowHandle());
        else
            platform::makeDockWindow(*windowHandle());
    }
    return QWidget::event(event);
}

}  // namespace orvane
