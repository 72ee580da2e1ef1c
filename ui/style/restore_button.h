// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include "core/backups.h"
#include "ui/style/push_button.h"

namespace orvane {

class OrvaneStore;

// The error line's way back from a damaged save: "Restore the save from DATE" while saving is
// blocked and a backup reads, hidden otherwise. Pressing it restores that backup; the store's
// state and error then tell every view what happened.
class RestoreButton : public PushButton {
    Q_OBJECT

  public:
    RestoreButton(OrvaneStore& store, QWidget* parent = nullptr);

    // DATE in the user's short date format.
    static QString caption(const BackupDate& date, const QLocale& locale = QLocale::system());

    // Follows the store: call it whenever its error changes.
    void refresh();

  private:
    OrvaneStore& store_;
};

}  // namespace orvane
