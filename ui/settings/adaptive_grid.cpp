// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/adaptive_grid.h"

#include <QWidget>
#include <algorithm>

namespace orvane {

// Arranges layout items in equal columns, with the column count taken from the width. Both
// measuring and placing go through arrange(), so the height reported for a width agrees with the
// geometry set later. heightForWidth() and the size hints call it without placing, setGeometry()
// with it. Adding or taking an item invalidates the layout.
AdaptiveGrid::AdaptiveGrid(int minimumColumn, int spacing, QWidget* parent)
    : QLayout(parent), minimumColumn_(minimumColumn), spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, so it deletes those that were not taken out with takeAt().
AdaptiveGrid::~AdaptiveGrid() {
    for (QLayoutItem* item : items_)
        delete item;
}

// n columns need only n - 1 gaps, so one spacing is added to the width before dividing. With a
// minimum of 100 and spacing 10, width 320 gives 330 / 110 = 3 columns and width 319 gives 2.
int AdaptiveGrid::columns(int width) const {
    return std::max(1, (width + spacing_) / (minimumColumn_ + spacing_));
}

void AdaptiveGrid::addItem(QLayoutItem* item) {
    items_.push_back(item);
    invalidate();
}

int AdaptiveGrid::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* AdaptiveGrid::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

// Ownership passes to the caller. An index out of range gives null, which is how Qt's loops that
// empty a layout know when to stop.
QLayoutItem* AdaptiveGrid::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

int AdaptiveGrid::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // arrange() takes the margins off the width and answers the height without them, so top and
    // bottom are added back here.
    return arrange(QRect(0, 0, width, 0), false) + m.top() + m.bottom();
}

QSize AdaptiveGrid::sizeHint() const {
    const QMargins m = contentsMargins();
    // The preferred width is three columns at their minimum with the two gaps between them.
    const int width = minimumColumn_ * 3 + spacing_ * 2;
    return {width + m.left() + m.right(), heightForWidth(width + m.left() + m.right())};
}

QSize AdaptiveGrid::minimumSize() const {
    const QMargins m = contentsMargins();
    return {minimumColumn_ + m.left() + m.right(),
            heightForWidth(minimumColumn_ + m.left() + m.right())};
}

void AdaptiveGrid::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int AdaptiveGrid::arrange(const QRect& outer, bool place) const {
    const QRect area = outer.marginsRemoved(contentsMargins());
    std::vector<QLayoutItem*> shown;
    // Empty items, such as those of hidden widgets, get no cell, so the items after them move up.
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            shown.push_back(item);
    }
    if (shown.empty())
        return 0;
    const int cols = columns(area.width());
    const int free = std::max(0, area.width() - (cols - 1) * spacing_);
    // The left edge of a column; the pixels that do not divide evenly go to the first columns.
    const auto left = [&](int col) { return area.x() + col * spacing_ + (free * col) / cols; };
    int y = area.y();
    for (std::size_t start = 0; start < shown.size(); start += static_cast<std::size_t>(cols)) {
        const std::size_t end = std::min(shown.size(), start + static_cast<std::size_t>(cols));
        int rowHeight = 0;
        for (std::size_t i = start; i < end; ++i) {
            const int col = static_cast<int>(i - start);
            // Taking the width from two neighbouring left edges makes columns and gaps fill the
            // area exactly, whatever the rounding.
            const int width = left(col + 1) - spacing_ - left(col);
            QLayoutItem* item = shown[i];
            const int height =
                item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, height);
        }
        // Placing needs a second pass, because each cell gets the height of the tallest item and
        // that is known only once the whole row is measured.
        if (place) {
            for (std::size_t i = start; i < end; ++i) {
                const int col = static_cast<int>(i - start);
                const int width = left(col + 1) - spacing_ - left(col);
                shown[i]->setGeometry(QRect(left(col), y, width, rowHeight));
            }
        }
        y += rowHeight + spacing_;
    }
    // The loop adds a gap after every row, so the one after the last is taken off again.
    return y - spacing_ - area.y();
}

}  // namespace orvane
