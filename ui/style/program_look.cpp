// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/program_look.h"

#include <QApplication>
#include <QStyleFactory>

#include "ui/style/colors.h"

namespace orvane::style {

// Installs the style, which the application then owns, and the palette that widgets inherit unless
// they set their own.
void useProgramLook(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(
        schemePalette(false, violetRGB, QColor::fromRgbF(0.11f, 0.12f, 0.15f)));
}

}  // namespace orvane::style
