// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLayout>
#include <vector>

namespace orvane {

// A grid whose columns adapt to its width: as many as fit at the minimum column width, sharing
// the width equally, each row as tall as its tallest item. Items fill their cell.
class AdaptiveGrid : public QLayout {
  public:
    AdaptiveGrid(int minimumColumn, int spacing, QWidget* parent = nullptr);
    ~AdaptiveGrid() override;

    // How many columns a width holds; at least one.
    int columns(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Lays the items out in the area (or only measures); answers the height used.
    int arrange(const QRect& area, bool place) const;

    int minimumColumn_;
    int spacing_;
    std::vector<QLayoutItem*> items_;
};

}  // namespace orvane
