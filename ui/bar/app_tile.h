// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace orvane {

// An application's icon with its running mark: a column, centred, 1 point apart, in a
// (size + 5)-point square: the icon stretched to size × size (the "app.fill" symbol when there is
// no image), then a 17 × 2 capsule, accent-filled when running and clear otherwise, so it always
// keeps its place.
class AppTile : public QWidget {
  public:
    static constexpr int markWidth = 17;
    static constexpr int markHeight = 2;
    static constexpr int spacing = 1;
    static constexpr int margin = 5;

    // A null icon means no image.
    AppTile(const QIcon& image, bool running, double size, QWidget* parent = nullptr);

    bool running() const { return running_; }
    double iconSize() const { return size_; }
    bool hasImage() const { return !image_.isNull(); }

    void setRunning(bool running);
    void setIconSize(double size);
    void setImage(const QIcon& image);

    // Where the icon and the mark are drawn, in the tile's coordinates.
    QRectF iconRect() const;
    QRectF markRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int edge() const;

    QIcon image_;
    bool running_;
    double size_;
    // The icon rendered once at the size and scale it is shown at.
    QPixmap rendered_;
};

}  // namespace orvane
