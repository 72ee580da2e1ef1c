// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "core/observable.h"
#include "core/records.h"

namespace orvane {

class OrvaneStore;

// A window-filling background drawn once into a pixmap and kept until its size, scale or colours
// change: a repaint is one pixmap copy. Put the screen's content inside it (it is the parent of
// the content), so Glass cards can show a frosted view of it.
class Backdrop : public QWidget {
    Q_OBJECT

  public:
    explicit Backdrop(QWidget* parent = nullptr);

    // What frosted glass shows of this background: the layers blurred, with a fine grain, as a
    // brush that paints at the point `offset` of the background what lies there. A card at that
    // offset fills itself with it. Rendered on first use, kept like the background itself.
    QBrush frosted(QPoint offset);

    // How often the layers were rendered; tests use it to see that nothing is re-rendered.
    int renderCount() const { return renders_; }

    // A card's face over this background, drawn through `draw` the first time it is asked for
    // and kept, with the faces of the other cards of the window, until the background changes.
    // Cards of a list look alike, and a scrolled-away card's face is the first to go, so the
    // memory stays bounded however long the list.
    struct FaceKey {
        QSize size;
        QPoint offset;
        bool light = false;
        bool operator==(const FaceKey&) const = default;
    };
    const QPixmap& face(const FaceKey& key, const std::function<void(QPainter&)>& draw);
    std::size_t keptFaces() const { return faces_.size(); }

  protected:
    // Paints the layers, back to front, into a surface of the given size in points.
    virtual void renderLayers(QPainter& painter, const QSizeF& size) const = 0;
    // Drops the pixmaps and repaints: the colours changed.
    void invalidate();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    const QPixmap& background();

    QPixmap background_;
    QPixmap frosted_;
    int renders_ = 0;
    std::vector<std::pair<FaceKey, QPixmap>> faces_;  // the most recently used last
};

// The fixed background of the planner and the reminder alert: ink, two coloured glows in the
// corners, a blurred purple orb and two faint rings. It never changes.
class OrvaneBackground : public Backdrop {
    Q_OBJECT

  public:
    explicit OrvaneBackground(QWidget* parent = nullptr);

  protected:
    void renderLayers(QPainter& painter, const QSizeF& size) const override;

  private:
    // The blurred orb looks the same at every window size: blurred once per scale.
    mutable QImage orb_;
};

// The themed background of the settings, launcher and command windows: the panel colour with the
// accent glowing from two corners. Follows the store's colours as soon as they change.
class PanelBackground : public Backdrop {
    Q_OBJECT

  public:
    explicit PanelBackground(const OrvaneStore& store, QWidget* parent = nullptr);
    PanelBackground(const ThemeRGB& panel, const ThemeRGB& accent, QWidget* parent = nullptr);

    const ThemeRGB& panel() const { return panel_; }
    const ThemeRGB& accent() const { return accent_; }
    // Re-renders only when a colour differs from the one drawn.
    void setColors(const ThemeRGB& panel, const ThemeRGB& accent);

  protected:
    void renderLayers(QPainter& painter, const QSizeF& size) const override;

  private:
    ThemeRGB panel_;
    ThemeRGB accent_;
    Subscription subscription_;
};

namespace style {
// Lets a background show through a scroll area placed on it: no frame, no filled viewport.
void seeThrough(QAbstractScrollArea& area);
}  // namespace style

}  // namespace orvane
