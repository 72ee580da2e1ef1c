/*
 * Builds a parentless widget around one centred bold label; the caller owns it, and the layout and
 * label are destroyed with it.
 */
#include "desktop/placeholder_view.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace orvane {

QWidget* placeholderView(const QString& name) {
    auto* view = new QWidget;
    // Without this, a view placed inside another widget would not paint its Window colour.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.085f, 0.102f, 0.13f));
    palette.setColor(QPalette::WindowText, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    auto* label = new QLabel(name, view);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(22);
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label);
    return view;
}

}  // namespace orvane
