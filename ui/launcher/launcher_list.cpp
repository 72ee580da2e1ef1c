// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/launcher/launcher_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/linux/icons.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/scroll_indicator.h"
#include "ui/style/shapes.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// The name's ring stands clear of its text, inside the gap to the icon.
constexpr double nameRingMargin = 5;

// Maps view rows through a list of positions onto a sorted vector of applications, and paints each
// row's icon, name and pin button with a delegate. One geometry method serves both painting and
// mouse hit testing, so a button is clicked exactly where it is drawn. The mouse's press and the
// keyboard's focus are separate states that end in the same two signals. A model reset drops the
// view's current row, so the focused application's path is kept aside and looked up again
// afterwards. Applications must be set before rows are read, because the model keeps only a
// pointer to their vector.
QFont rowFont() {
    return style::font(style::TextStyle::body);
}

class LauncherRowDelegate : public QStyledItemDelegate {
  public:
    explicit LauncherRowDelegate(LauncherList& list) : QStyledItemDelegate(&list), list_(list) {}

    // The height is 32 + 2 * 6 + 7 = 51. parts() lays out only the upper 44, and the last 7 are
    // the gap to the next row. The width is at least 1, so the size is never empty before the
    // viewport has one.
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

        // The view uses one painter for many rows, so the pen, font and hints set here are undone
        // at the end.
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
        // The ring reaches 5 pixels into the gap of 8 beside the icon, which leaves 3 clear.
        if (list_.focused(row, LauncherList::Part::name)) {
            painter->setPen(QPen(style::focusRing(palette), style::focusRingWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(style::continuousRect(
                QRectF(parts.name).adjusted(-nameRingMargin, -2, nameRingMargin, 2),
                style::buttonRadius));
        }

        style::ButtonFace face;
        face.text = LauncherList::pinText(pinned);
        face.pressed = list_.pressed(row, LauncherList::Part::pin);
        face.focused = list_.focused(row, LauncherList::Part::pin);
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

// Names are converted once here, so painting and filtering need no conversion. Each position in
// shown must be below sorted.size(), as the row accessors do not check it. Pins and cached icons
// are keyed by path and stay valid for the new list.
void LauncherModel::setApplications(const std::vector<launcher::Candidate>& sorted,
                                    std::vector<std::size_t> shown) {
    beginResetModel();
    sorted_ = &sorted;
    names_.clear();
    names_.reserve(sorted.size());
    for (const launcher::Candidate& candidate : sorted)
        names_.push_back(QString::fromStdString(candidate.name));
    shown_ = std::move(shown);
    // This emits modelReset, on which the list looks for its focused path among the rows, so the
    // vector, names and positions must all be in place by now.
    endResetModel();
}

void LauncherModel::setShown(std::vector<std::size_t> shown) {
    // An unchanged result causes no reset, so the current row and the scroll position stay as they
    // are.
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
    // A pin changes no row's position, so dataChanged is enough and the focused row survives. With
    // no rows there is no first or last index to report.
    if (!shown_.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {pinnedRole});
}

// Emits nothing: a row on screen asks for its icon again when it is next painted.
void LauncherModel::forgetIcons() {
    iconCache_.clear();
}

int LauncherModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invalid root index has rows, and a row has no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

// The row must be from 0 to rowCount() - 1; nothing checks it here. With shown_ = {4, 9}, row 1 is
// entry 9 of the sorted vector.
const std::string& LauncherModel::path(int row) const {
    return (*sorted_)[shown_[static_cast<std::size_t>(row)]].path;
}

const QString& LauncherModel::name(int row) const {
    return names_[shown_[static_cast<std::size_t>(row)]];
}

bool LauncherModel::pinned(int row) const {
    return pinned_.contains(path(row));
}

// Whatever icon the lookup gives is stored, so a path is looked up once until forgetIcons(). The
// icon is returned by value and therefore outlives a cleared cache.
QIcon LauncherModel::icon(int row) const {
    const std::string& where = path(row);
    const auto cached = iconCache_.find(where);
    if (cached != iconCache_.end())
        return cached->second;
    return iconCache_.emplace(where, icons_.forPath(where)).first->second;
}

QVariant LauncherModel::data(const QModelIndex& index, int role) const {
    // name(), path() and the others index without a check, so a stale index has to be stopped
    // here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return name(index.row());
        case Qt::AccessibleDescriptionRole:
            return pinned(index.row()) ? QStringLiteral("Pinned") : QString();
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
    // All rows have the same size hint, so the view may measure one row and use its size for the
    // rest.
    setUniformItemSizes(true);
    // The row width comes from the viewport, so the rows are laid out again when the list is
    // resized.
    setResizeMode(QListView::Adjust);
    // Nothing is ever selected; the view's current index serves alone as the keyboard's row.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new ScrollIndicator(Qt::Vertical));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // Reached by Tab; a click on a row leaves the focus in the search field.
    setFocusPolicy(Qt::TabFocus);
    // Otherwise the view would use Tab to move between rows, and focusNextPrevChild() could not
    // step between a row's two buttons.
    setTabKeyNavigation(false);
    setMouseTracking(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Connected after setModel(), so the view's own reset handler runs first. In the other order
    // it would drop the row that was just restored.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { refocusAfterReset(); });
}

int LauncherList::focusedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool LauncherList::focused(int row, Part part) const {
    return hasFocus() && row == focusedRow() && part == focusedPart_;
}

// Rows out of range are ignored, which callers rely on: Down in an empty list asks for row 0.
void LauncherList::focusRow(int row, Part part) {
    if (row < 0 || row >= model_.rowCount())
        return;
    focusedPart_ = part;
    setCurrentIndex(model_.index(row));
    // Moving from name to pin in the same row leaves the current index as it was, so
    // currentChanged() does not run and the repaint must be asked for here.
    viewport()->update();
}

void LauncherList::refocusAfterReset() {
    // A reset forgets the current row. While the list holds the window's focus (a rebuild), the
    // same application keeps it if still shown; a new filter typed in the field starts at the top.
    if (focusedPath_.empty())
        return;
    // Asks the window rather than hasFocus(), which is false while the window is inactive; a
    // rebuild in the background thus keeps the focused application.
    if (window()->focusWidget() != this) {
        focusedPath_.clear();
        return;
    }
    for (int row = 0; row < model_.rowCount(); ++row) {
        if (model_.path(row) == focusedPath_) {
            // With the signal blocked currentChanged() does not run, so the list does not scroll
            // to the row. focusedPath_ already holds the right path.
            const QSignalBlocker quiet(selectionModel());
            setCurrentIndex(model_.index(row));
            return;
        }
    }
    // The application is gone, so the first row's name takes over and currentChanged() records its
    // path. With no rows left the path stays empty.
    focusedPath_.clear();
    if (model_.rowCount() > 0)
        focusRow(0, Part::name);
}

void LauncherList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    // The path is copied while the row is valid, since after a reset the row number may mean
    // another application.
    focusedPath_ = current.isValid() ? model_.path(current.row()) : std::string();
    if (current.isValid())
        scrollTo(current, QAbstractItemView::EnsureVisible);
    viewport()->update();
}

void LauncherList::press(int row, Part part) {
    if (part == Part::name)
        emit nameClicked(row);
    else if (part == Part::pin)
        emit pinClicked(row);
}

void LauncherList::keyPressEvent(QKeyEvent* event) {
    const int row = focusedRow();
    const int rows = model_.rowCount();
    switch (event->key()) {
        case Qt::Key_Up:
            // Covers the first row (0) and no row at all (-1).
            if (row <= 0)
                emit leftAtTop();
            else
                focusRow(row - 1, focusedPart_);
            return;
        case Qt::Key_Down:
            // The part is kept, so Down from a pin button goes to the next pin button. On the last
            // row the key is consumed without a move.
            if (row < 0)
                focusRow(0, focusedPart_);
            else if (row + 1 < rows)
                focusRow(row + 1, focusedPart_);
            return;
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The view moves the current index itself; currentChanged() then records the path, and
            // the focused part stays.
            QListView::keyPressEvent(event);
            return;
        case Qt::Key_Space:
            // Auto-repeat is dropped, so holding Space does not pin and unpin in turn.
            if (!event->isAutoRepeat() && row >= 0)
                press(row, focusedPart_);
            return;
        default:
            break;
    }
    const QString text = event->text();
    // Shift is not excluded, so capitals count as typing, while Control and Alt combinations go on
    // to the window. Space was handled above and is never sent as text.
    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        emit typed(text);
        return;
    }
    // Escape, Return and the rest belong to the window.
    event->ignore();
}

bool LauncherList::focusNextPrevChild(bool next) {
    if (hasFocus() && focusedRow() >= 0) {
        // Returning true tells Qt that the focus has been dealt with and stays in the list. Tab on
        // the pin, or Shift+Tab on the name, falls through to the base class and leaves the list.
        if (next && focusedPart_ == Part::name) {
            focusRow(focusedRow(), Part::pin);
            return true;
        }
        if (!next && focusedPart_ == Part::pin) {
            focusRow(focusedRow(), Part::name);
            return true;
        }
    }
    return QListView::focusNextPrevChild(next);
}

void LauncherList::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Tab lands on a row's first button, Shift+Tab on its last, as in any row of buttons; the
    // window coming back to the front keeps the button it had.
    Part part = focusedPart_;
    if (event->reason() == Qt::TabFocusReason)
        part = Part::name;
    else if (event->reason() == Qt::BacktabFocusReason)
        part = Part::pin;
    const int row = focusedRow();
    // focusRow() also repaints when the row is unchanged, which brings the ring back.
    if (row >= 0)
        focusRow(row, part);
    else if (model_.rowCount() > 0)
        focusRow(0, part);
}

void LauncherList::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    // focused() is false from now on, and the repaint removes the ring.
    viewport()->update();
}

QString LauncherList::pinText(bool pinned) {
    return pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin");
}

LauncherRowParts LauncherList::parts(const QRect& itemRect, const QString& name,
                                     bool pinned) const {
    // Leaves out the row spacing, so a click in the gap below a row hits no button.
    const QRect row(itemRect.left(), itemRect.top(), viewport()->width(),
                    iconSize + 2 * rowPadding);
    const QRect content = row.adjusted(rowPadding, rowPadding, -rowPadding, -rowPadding);
    LauncherRowParts parts;
    parts.icon = QRect(content.left(), content.top(), iconSize, iconSize);
    const QFont font = rowFont();
    const QSize button = style::buttonSize(font, pinText(pinned));
    // QRect::right() is left + width - 1, hence the + 1 to end the button flush with the content.
    parts.pin = QRect(content.right() + 1 - button.width(),
                      content.top() + (content.height() - button.height()) / 2, button.width(),
                      button.height());
    // With a viewport 300 wide, a row at 0 and a button 50 wide, the icon covers 6 to 37, the name
    // starts at 37 + 1 + 8 = 46, the pin starts at 244, and the room is 244 - 8 - 46 = 190.
    const int nameLeft = parts.icon.right() + 1 + iconGap;
    const int room = std::max(0, parts.pin.left() - iconGap - nameLeft);
    const QFontMetrics metrics(font);
    // The name's button is only as wide as its text, so the empty space after it is not clickable.
    // The spare pixel keeps paint() from shortening a name that fits; a name wider than the room
    // is cut to it and elided.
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

// The row is set even when no part is hit: over the icon it is that row with Part::none, and below
// the last row it is -1.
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
    // Mouse moves call this constantly; only a real change repaints.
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
    // The base class is not called, so a press does not move the keyboard's row. The persistent
    // index follows its row through inserts and moves, and turns invalid on a reset.
    pressedPart_ = part;
    pressedIndex_ =
        part == Part::none ? QPersistentModelIndex() : QPersistentModelIndex(model_.index(row));
    // Cleared first, so that the next call sees a change and repaints even if an earlier press
    // left it set.
    pressedInside_ = false;
    setPressedInside(part != Part::none);
    event->accept();
}

void LauncherList::mouseMoveEvent(QMouseEvent* event) {
    if (pressedPart_ == Part::none || !pressedIndex_.isValid())
        return;
    int row = -1;
    const Part part = partAt(event->position().toPoint(), row);
    // Dragging off the button shows it released and coming back shows it pressed again, while
    // pressedPart_ and pressedIndex_ keep the button that was first pressed.
    setPressedInside(part == pressedPart_ && row == pressedIndex_.row());
}

void LauncherList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    int row = -1;
    const Part part = partAt(event->position().toPoint(), row);
    const Part pressedPart = pressedPart_;
    // Counts only if the release is on the same part of the same row. A reset during the press
    // makes the index invalid, so whatever row now lies under the pointer is not clicked.
    const bool hit = pressedIndex_.isValid() && part == pressedPart && row == pressedIndex_.row();
    // The press ends here for a miss as well, before the early return.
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
