// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QStringList>

namespace orvane {

// The group editor's file chooser: files and folders together, several at once, starting in the
// system's applications folder, where choosing a desktop entry adds that application.
//
// Qt's own chooser picks either files or one folder. This one uses Qt's widget dialog in the
// several-files mode, where a double click still opens a folder, and accepts folders as well as
// files when "Add" is pressed; the stock dialog would open the folder instead.
class ItemChooser : public QFileDialog {
    Q_OBJECT

  public:
    static constexpr const char* applicationsFolder = "/usr/share/applications";

    explicit ItemChooser(QWidget* parent = nullptr);

    // What was chosen, in the order the dialog lists it; empty until accepted.
    const QStringList& chosen() const { return chosen_; }

  public slots:
    void accept() override;

  private:
    QStringList chosen_;
};

}  // namespace orvane
