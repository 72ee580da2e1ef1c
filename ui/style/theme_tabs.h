// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "core/records.h"

namespace orvane {

// The settings window's tab strip: one equal-width button per choice on a faint rounded track,
// the selected one filled with the accent. `selected` is a two-way binding: the owner sets it
// with setSelected (no signal loops: a setter that changes nothing emits nothing), and a click
// sets it and emits selectedChanged.
class ThemeTabs : public QWidget {
    Q_OBJECT

  public:
    static constexpr int spacing = 3;
    static constexpr int padding = 4;
    static constexpr double trackRadius = 10;
    static constexpr double tabRadius = 7;
    static constexpr int tabPadding = 8;

    ThemeTabs(const QStringList& choices, const QString& selected, const ThemeRGB& accent,
              QWidget* parent = nullptr);

    const QStringList& choices() const { return choices_; }
    const QString& selected() const { return selected_; }
    const ThemeRGB& accent() const { return accent_; }

    void setSelected(const QString& choice);
    void setAccent(const ThemeRGB& accent);

    // The button of one choice, for tests and accessibility.
    QAbstractButton* tab(int index) const;

  signals:
    void selectedChanged(const QString& choice);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void refresh();

    QStringList choices_;
    QString selected_;
    ThemeRGB accent_;
    std::vector<QAbstractButton*> tabs_;
};

}  // namespace orvane
