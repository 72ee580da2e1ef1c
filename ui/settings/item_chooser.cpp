// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/item_chooser.h"

#include <QFileInfo>

namespace orvane {

ItemChooser::ItemChooser(QWidget* parent) : QFileDialog(parent) {
    setWindowTitle(QStringLiteral("Add apps or folders"));
    // The widget dialog: a desktop's own chooser cannot take files and folders at once.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::Accept, QStringLiteral("Add"));
    setDirectory(QString::fromLatin1(applicationsFolder));
}

void ItemChooser::accept() {
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    for (const QString& file : files) {
        // A name typed that names nothing: the stock dialog says so and stays open.
        if (!QFileInfo::exists(file)) {
            QFileDialog::accept();
            return;
        }
    }
    chosen_ = files;
    QDialog::accept();
}

}  // namespace orvane
