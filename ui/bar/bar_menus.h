// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <string>

#include "core/records.h"
#include "ui/style/colored_popup.h"

namespace orvane {

struct BarServices;

namespace bar {

// The edge choices of the main menu, in their order; each is also the text stored.
inline constexpr std::array<const char*, 4> edgeChoices{"Bottom", "Top", "Left", "Right"};

// The contents of the bar's popups, built afresh each time a popup opens. Every row that
// leaves the popup calls close first, then acts.
void mainMenuContent(QVBoxLayout& column, const ColoredPopup::Close& close, BarServices& services);
void petContent(QVBoxLayout& column, const ColoredPopup::Close& close, BarServices& services);
// The group as stored now; nothing when it has gone meanwhile (the popup then shows nothing).
void groupContent(QVBoxLayout& column, const ColoredPopup::Close& close, BarServices& services,
                  const Group* group);

// A thin rule across the popup, in its text colour.
class Divider : public QWidget {
  public:
    explicit Divider(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace bar
}  // namespace orvane
