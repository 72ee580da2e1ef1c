// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/restore_button.h"

#include <QDate>

#include "core/store.h"

namespace orvane {

// Offers a backup only while the store blocks saving and has one to restore. The constructor
// connects the click to the store and calls refresh for the first state; after that the button
// changes only when refresh is called again. The store is held by reference and must outlive the
// button.
RestoreButton::RestoreButton(OrvaneStore& store, QWidget* parent)
    : PushButton(QString(), ButtonLook::prominent, parent), store_(store) {
    setObjectName(QStringLiteral("restoreBackup"));
    connect(this, &QPushButton::clicked, this, [this] { store_.restoreBackup(); });
    refresh();
}

QString RestoreButton::caption(const BackupDate& date, const QLocale& locale) {
    return QStringLiteral("Restore the save from ") +
           locale.toString(QDate(date.year, date.month, date.day), QLocale::ShortFormat);
}

void RestoreButton::refresh() {
    const auto& backup = store_.restorableBackup();
    // Includes has_value(), which the dereference for the caption relies on.
    const bool offered = store_.saveBlocked() && backup.has_value();
    if (offered)
        setText(caption(*backup));
    setVisible(offered);
    updateGeometry();
}

}  // namespace orvane
