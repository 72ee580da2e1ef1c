// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/backgrounds.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "core/store.h"
#include "features/themes.h"
#include "ui/style/colors.h"
#include "ui/style/shapes.h"

namespace orvane {
namespace {

// The frosted view: how far the material smears what lies behind, and its grain.
constexpr double frostSigma = 22;
constexpr double frostGrain = 0.04;
// The faces kept for the cards over one background: a screenful of cards and then some.
constexpr std::size_t faceLimit = 24;

// Below one step of 8-bit colour on average: breaks up the gradients' bands and nothing more.
constexpr double ditherGrain = 0.012;

// A radial glow from a colour to its own transparent form, so the fade does not pass through
// grey on the way out as a fade to transparent black would.
void glow(QPainter& painter, const QSizeF& size, QPointF centre, const QColor& color,
          double endRadius) {
    QRadialGradient gradient(centre, endRadius);
    QColor clear = color;
    clear.setAlpha(0);
    // The full colour holds for the first unit from the centre, 1/450 of the way for a radius of
    // 450. endRadius must be above 1 for the stop to stay below the outer one.
    gradient.setColorAt(1.0 / endRadius, color);
    gradient.setColorAt(1, clear);
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

// A ring drawn inside its circle, as an outline stroked inward.
void ring(QPainter& painter, QPointF centre, double diameter, const QColor& color) {
    // Half the 1-wide pen falls outside the path: a diameter of 370 gives radius 184.5, and the
    // stroke ends at 185.
    const double radius = diameter / 2 - 0.5;
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
}

}  // namespace

Backdrop::Backdrop(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the area before an opaque paint, so paintEvent has to cover every exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

const QPixmap& Backdrop::background() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The cache is judged by pixel size and ratio alone. A change of colours goes unnoticed here
    // and must come through invalidate.
    if (background_.size() == pixels && background_.devicePixelRatio() == ratio)
        return background_;
    background_ = QPixmap(pixels);
    background_.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so black lies under whatever renderLayers leaves
    // uncovered.
    background_.fill(Qt::black);
    QPainter painter(&background_);
    painter.setRenderHint(QPainter::Antialiasing);
    renderLayers(painter, QSizeF(size()));
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size())),
                     QBrush(style::grainTile(128, ditherGrain)));
    ++renders_;
    // The frosted copy and the faces belong to the old background, so they are dropped with it and
    // made again on demand.
    frosted_ = QPixmap();
    faces_.clear();
    return background_;
}

QBrush Backdrop::frosted(QPoint offset) {
    // Called first, since a re-render clears frosted_ and the check below must see that.
    const QPixmap& source = background();
    const qreal ratio = source.devicePixelRatio();
    if (frosted_.isNull()) {
        // The image is in device pixels, so the blur is scaled along: 22 becomes 44 at ratio 2.
        QImage image = style::gaussianBlur(source.toImage(), frostSigma * ratio);
        {
            QPainter painter(&image);
            painter.fillRect(image.rect(), QBrush(style::grainTile(96, frostGrain)));
        }
        // Kept in device pixels: texture brushes do not honour a pixmap's scale, so the brush's
        // transform carries it.
        image.setDevicePixelRatio(1);
        frosted_ = QPixmap::fromImage(image);
    }
    QBrush brush(frosted_);
    // The scale applies before the shift. At ratio 2 and offset (100, 40), texture pixel (200, 80)
    // scales to (100, 40) and lands on the brush's origin, so a card at that offset shows what
    // lies behind it.
    brush.setTransform(
        QTransform::fromTranslate(-offset.x(), -offset.y()).scale(1 / ratio, 1 / ratio));
    return brush;
}

// Looks the key up and calls draw when there is no match. The reference points into faces_, which
// a later call may reorder or trim, so it should be used at once.
const QPixmap& Backdrop::face(const FaceKey& key, const std::function<void(QPainter&)>& draw) {
    // Called for its effect: after a resize or a change of ratio it empties faces_ before the
    // search.
    background();
    const qreal ratio = devicePixelRatioF();
    for (auto it = faces_.begin(); it != faces_.end(); ++it) {
        if (it->first == key && it->second.devicePixelRatio() == ratio) {
            // A hit moves to the back, so the front is the face unused for longest. With A, B, C a
            // hit on A gives B, C, A, and B is the next to go.
            std::rotate(it, it + 1, faces_.end());
            return faces_.back().second;
        }
    }
    if (faces_.size() >= faceLimit)
        faces_.erase(faces_.begin());
    QPixmap face((QSizeF(key.size) * ratio).toSize());
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);
    {
        QPainter painter(&face);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    faces_.emplace_back(key, std::move(face));
    return faces_.back().second;
}

void Backdrop::invalidate() {
    background_ = QPixmap();
    frosted_ = QPixmap();
    faces_.clear();
    update();
}

void Backdrop::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPixmap& pixmap = background();
    const QRect area = event->rect();
    const qreal ratio = pixmap.devicePixelRatio();
    // The source rectangle is in device pixels: an exposed area at (10, 20) of 100 by 50 reads
    // (20, 40) and 200 by 100 at ratio 2.
    painter.drawPixmap(area, pixmap,
                       QRectF(area.topLeft() * ratio, QSizeF(area.size()) * ratio).toRect());
}

void Backdrop::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The pixmaps are re-rendered at the next paint, which a resize always brings.
}

OrvaneBackground::OrvaneBackground(QWidget* parent) : Backdrop(parent) {}

void OrvaneBackground::renderLayers(QPainter& painter, const QSizeF& size) const {
    using style::NamedColor;
    const QRectF all(QPointF(0, 0), size);
    const QPointF centre = all.center();
    const QColor purple = style::namedColor(NamedColor::purple);
    const QColor indigo = style::namedColor(NamedColor::indigo);

    painter.fillRect(all, ink());
    glow(painter, size, all.topLeft(), style::withAlpha(purple, 0.58), 450);
    glow(painter, size, all.bottomRight(), style::withAlpha(indigo, 0.65), 500);

    // The orb: a 220-point disc blurred with radius 65, drawn apart and laid on top.
    constexpr double diameter = 220;
    constexpr double blur = 65;
    // Three blur radii of margin on both sides, 220 + 6 * 65 = 610, so the blurred disc fades out
    // before the image's edge.
    constexpr double side = diameter + 6 * blur;
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The orb depends on the ratio and not on the widget's size, so it is kept across resizes and
    // the costly blur is not repeated.
    if (orb_.isNull() || orb_.devicePixelRatio() != ratio) {
        QImage orb(QSizeF(side * ratio, side * ratio).toSize(),
                   QImage::Format_ARGB32_Premultiplied);
        orb.setDevicePixelRatio(ratio);
        orb.fill(Qt::transparent);
        {
            QPainter disc(&orb);
            disc.setRenderHint(QPainter::Antialiasing);
            disc.setPen(Qt::NoPen);
            disc.setBrush(style::withAlpha(purple, 0.35));
            disc.drawEllipse(QRectF(3 * blur, 3 * blur, diameter, diameter));
        }
        orb_ = style::gaussianBlur(orb, blur * ratio);
    }
    // A fixed offset from the centre, whatever the size: at 1000 by 700 the orb is centred on
    // (690, 220).
    const QPointF orbCentre = centre + QPointF(190, -130);
    painter.drawImage(QRectF(orbCentre - QPointF(side / 2, side / 2), QSizeF(side, side)), orb_);

    const QPointF ringCentre = centre + QPointF(280, -160);
    ring(painter, ringCentre, 370, QColor::fromRgbF(1, 1, 1, 0.09f));
    ring(painter, ringCentre, 440, QColor::fromRgbF(1, 1, 1, 0.07f));
}

// Starts from the store's current themes, so the first paint already has the right colours; the
// subscription carries later changes.
PanelBackground::PanelBackground(const OrvaneStore& store, QWidget* parent)
    : PanelBackground(themes::panelTheme(store.state().get()),
                      themes::accentTheme(store.state().get()), parent) {
    subscription_ = store.state().subscribe([this](const OrvaneState& state) {
        setColors(themes::panelTheme(state), themes::accentTheme(state));
    });
}

PanelBackground::PanelBackground(const ThemeRGB& panel, const ThemeRGB& accent, QWidget* parent)
    : Backdrop(parent), panel_(panel), accent_(accent) {}

void PanelBackground::setColors(const ThemeRGB& panel, const ThemeRGB& accent) {
    // The subscription also reports changes that leave the themes alone; returning here saves a
    // full re-render for those.
    if (panel == panel_ && accent == accent_)
        return;
    panel_ = panel;
    accent_ = accent;
    invalidate();
}

void PanelBackground::renderLayers(QPainter& painter, const QSizeF& size) const {
    const QRectF all(QPointF(0, 0), size);
    const QColor accent = style::qColor(accent_);
    // An opaque panel colour covers the black base; the accent glows then tint two opposite
    // corners.
    painter.fillRect(all, style::qColor(panel_));
    glow(painter, size, all.topLeft(), style::withAlpha(accent, 0.23), 550);
    glow(painter, size, all.bottomRight(), style::withAlpha(accent, 0.10), 500);
}

namespace style {

void seeThrough(QAbstractScrollArea& area) {
    area.setFrameShape(QFrame::NoFrame);
    area.setAutoFillBackground(false);
    area.viewport()->setAutoFillBackground(false);
    // A QScrollArea's page has a fill of its own besides the area's and the viewport's. Without a
    // page yet there is nothing to clear, so this has to be called again once one is set.
    if (auto* scroll = qobject_cast<QScrollArea*>(&area); scroll && scroll->widget())
        scroll->widget()->setAutoFillBackground(false);
}

}  // namespace style
}  // namespace orvane
