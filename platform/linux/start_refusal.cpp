// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/start_refusal.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <cstdio>

namespace orvane::platform {

// Writes the reason to standard error and flushes it first, because the alert then blocks in its
// own event loop until it is dismissed.
void explainRefusal(const char* title, const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    QMessageBox alert;
    alert.setWindowTitle(QString::fromUtf8(title));
    alert.setIcon(QMessageBox::Warning);
    alert.setText(QString::fromUtf8(text));
    // Anything in the text that looks like markup is shown literally.
    alert.setTextFormat(Qt::PlainText);
    QPushButton* ok = alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert.setDefaultButton(ok);
    alert.exec();
}

}  // namespace orvane::platform
