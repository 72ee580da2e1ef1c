// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/launcher/launcher_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/linux/icons.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/scroll_indicator.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

QFont rowFont() {
    return style::font(style::TextStyle::body);
}

class LauncherRowDelegate : public QStyledItemDelegate {
  public:
    explicit LauncherRowDelegate(LauncherList& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {std::max(1, list_.viewport()->width()),
                LauncherList::iconSize + 2 * LauncherList::rowPadding + LauncherList::rowSpacing};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        const LauncherModel& model = list_.launcherModel();
        const bool pinned = model.pinned(row);
        const QString& name = model.name(row);
        const LauncherRowParts parts = list_.parts(option.rect, name, pinned);
        const QPalette& palette = list_.palette();

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        model.icon(row).paint(painter, parts.icon, Qt::AlignCenter, QIcon::Normal, QIcon::On);

        const QColor ink = style::primary(palette);
        const bool namePressed = list_.pressed(row, LauncherList::Part::name);
        painter->setPen(namePressed ? style::withAlpha(ink, 0.45) : ink);
        const QFont font = rowFont();
        painter->setFont(font);
        const QString shown =
            QFontMetrics(font).elidedText(name, Qt::ElideRight, parts.name.width());
        painter->drawText(parts.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

        style::ButtonFace face;
        face.text = LauncherList::pinText(pinned);
        face.pressed = list_.pressed(row, LauncherList::Part::pin);
        faces_.paint(*painter, parts.pin, palette, font, face);
        painter->restore();
    }

  private:
    LauncherList& list_;
    // Every row draws one of the same few pin buttons.
    mutable style::ButtonFaceCache faces_;
};

}  // namespace

LauncherModel::LauncherModel(const platform::Icons& icons, QObject* parent)
    : QAbstractListModel(parent), icons_(icons) {}

void LauncherModel::setApplications(const std::vector<launcher::Candidate>& sorted,
                                    std::vector<std::size_t> shown) {
    beginResetModel();
    sorted_ = &sorted;
    names_.clear();
    names_.reserve(sorted.size());
    for (const launcher::Candidate& candidate : sorted)
        names_.push_back(QString::fromStdString(candidate.name));
    shown_ = std::move(shown);
    endResetModel();
}

void LauncherModel::setShown(std::vector<std::size_t> shown) {
    if (shown == shown_)
        return;
    beginResetModel();
    shown_ = std::move(shown);
    endResetModel();
}

void LauncherModel::setPinned(std::unordered_set<std::string> pinned) {
    if (pinned == pinned_)
        return;
    pinned_ = std::move(pinned);
    if (!shown_.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {pinnedRole});
}

void LauncherModel::forgetIcons() {
    iconCache_.clear();
}

int LauncherModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

const std::string& LauncherModel::path(int row) const {
    return (*sorted_)[shown_[static_cast<std::size_t>(row)]].path;
}

const QString& LauncherModel::name(int row) const {
    return names_[shown_[static_cast<std::size_t>(row)]];
}

bool LauncherModel::pinned(int row) const {
    return pinned_.contains(path(row));
}

QIcon LauncherModel::icon(int row) const {
    const std::string& where = path(row);
    const auto cached = iconCache_.find(where);
    if (cached != iconCache_.end())
        return cached->second;
    return iconCache_.emplace(where, icons_.forPath(where)).first->second;
}

QVariant LauncherModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return name(index.row());
        case Qt::DecorationRole:
            return icon(index.row());
        case pathRole:
            return QString::fromStdString(path(index.row()));
        case pinnedRole:
            return pinned(index.row());
        default:
            return {};
    }
}

LauncherList::LauncherList(LauncherModel& model, QWidget* parent)
    : QListView(parent), model_(model) {
    setModel(&model_);
    setItemDelegate(new LauncherRowDelegate(*this));
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new ScrollIndicator(Qt::Vertical));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

QString LauncherList::pinText(bool pinned) {
    return pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin");
}

LauncherRowParts LauncherList::parts(const QRect& itemRect, const QString& name,
                                     bool pinned) const {
    const QRect row(itemRect.left(), itemRect.top(), viewport()->width(),
                    iconSize + 2 * rowPadding);
    const QRect content = row.adjusted(rowPadding, rowPadding, -rowPadding, -rowPadding);
    LauncherRowParts parts;
    parts.icon = QRect(content.left(), content.top(), iconSize, iconSize);
    const QFont font = rowFont();
    const QSize button = style::buttonSize(font, pinText(pinned));
    parts.pin = QRect(content.right() + 1 - button.width(),
                      content.top() + (content.height() - button.height()) / 2, button.width(),
                      button.height());
    const int nameLeft = parts.icon.right() + 1 + iconGap;
    const int room = std::max(0, parts.pin.left() - iconGap - nameLeft);
    const QFontMetrics metrics(font);
    const int width = std::min(room, metrics.horizontalAdvance(name) + 1);
    const int height = metrics.height();
    parts.name = QRect(nameLeft, content.top() + (content.height() - height) / 2, width, height);
    return parts;
}

LauncherRowParts LauncherList::parts(int row) const {
    if (row < 0 || row >= model_.rowCount())
        return {};
    return parts(visualRect(model_.index(row)), model_.name(row), model_.pinned(row));
}

bool LauncherList::pressed(int row, Part part) const {
    return pressedInside_ && pressedPart_ == part && pressedIndex_.isValid() &&
           pressedIndex_.row() == row;
}

LauncherList::Part LauncherList::partAt(const QPoint& point, int& row) const {
    const QModelIndex index = indexAt(point);
    row = index.isValid() ? index.row() : -1;
    if (row < 0)
        return Part::none;
    const LauncherRowParts at = parts(row);
    if (at.pin.contains(point))
        return Part::pin;
    if (at.name.contains(point))
        return Part::name;
    return Part::none;
}

void LauncherList::setPressedInside(bool inside) {
    if (pressedInside_ == inside)
        return;
    pressedInside_ = inside;
    viewport()->update();
}

void LauncherList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    int row = -1;
    const Part part = partAt(event->position().toPoint(), row);
    pressedPart_ = part;
    pressedIndex_ =
        part == Part::none ? QPersistentModelIndex() : QPersistentModelIndex(model_.index(row));
    pressedInside_ = false;
    setPressedInside(part != Part::none);
    event->accept();
}

void LauncherList::mouseMoveEvent(QMouseEvent* event) {
    if (pressedPart_ == Part::none || !pressedIndex_.isValid())
        return;
    int row = -1;
    const Part part = partAt(event->position().toPoint(), row);
    setPressedInside(part == pressedPart_ && row == pressedIndex_.row());
}

void LauncherList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    int row = -1;
    const Part part = partAt(event->position().toPoint(), row);
    const Part pressedPart = pressedPart_;
    const bool hit = pressedIndex_.isValid() && part == pressedPart && row == pressedIndex_.row();
    setPressedInside(false);
    pressedPart_ = Part::none;
    pressedIndex_ = QPersistentModelIndex();
    if (!hit)
        return;
    // The handlers may change the store and, through it, the rows: nothing of this list's press
    // state is used after them.
    if (pressedPart == Part::name)
        emit nameClicked(row);
    else
        emit pinClicked(row);
}

void LauncherList::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second click is a second press of the same button, as on any push button.
    mousePressEvent(event);
}

}  // namespace orvane
