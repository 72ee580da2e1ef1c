// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QPersistentModelIndex>
#include <QString>
#include <QStyledItemDelegate>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "features/launcher_search.h"

namespace orvane {

namespace platform {
class Icons;
}

// The launcher's rows: the shown subset of the sorted applications, with their pin state and
// icons. Icons are asked for when a row is first drawn and kept until forgetIcons().
class LauncherModel : public QAbstractListModel {
    Q_OBJECT

  public:
    enum Role { pathRole = Qt::UserRole + 1, pinnedRole };

    explicit LauncherModel(const platform::Icons& icons, QObject* parent = nullptr);

    // A new sorted list (the vector must stay alive and unchanged until the next call) and the
    // positions of the rows shown.
    void setApplications(const std::vector<launcher::Candidate>& sorted,
                         std::vector<std::size_t> shown);
    // Only the rows shown change, as on a keystroke.
    void setShown(std::vector<std::size_t> shown);
    void setPinned(std::unordered_set<std::string> pinned);
    void forgetIcons();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::string& path(int row) const;
    const QString& name(int row) const;
    bool pinned(int row) const;
    QIcon icon(int row) const;

  private:
    const platform::Icons& icons_;
    const std::vector<launcher::Candidate>* sorted_ = nullptr;
    std::vector<QString> names_;  // parallel to *sorted_
    std::vector<std::size_t> shown_;
    std::unordered_set<std::string> pinned_;
    mutable std::unordered_map<std::string, QIcon> iconCache_;
};

// One row's parts: the icon, the name button and the pin button.
struct LauncherRowParts {
    QRect icon;
    QRect name;
    QRect pin;
};

// A list of launcher rows whose name and pin buttons are drawn, not built: 2,000 applications
// cost 2,000 entries of a vector, and a keystroke relayouts nothing but the visible rows.
//
// From the keyboard the list is one stop of the window's Tab chain holding a focused button:
// Up and Down move it between rows (Up from the first row leaves for the search field), Tab and
// Shift+Tab between a row's name and its pin button before leaving the list, Space presses it.
// The focused row follows its application through a new filter or a rebuild; typing goes to the
// search field.
class LauncherList : public QListView {
    Q_OBJECT

  public:
    static constexpr int rowPadding = 6;
    static constexpr int rowSpacing = 7;
    static constexpr int iconSize = 32;
    static constexpr int iconGap = 8;

    enum class Part { none, name, pin };

    explicit LauncherList(LauncherModel& model, QWidget* parent = nullptr);

    LauncherModel& launcherModel() const { return model_; }
    // Where a row's parts are, in viewport coordinates; empty rectangles for rows not laid out.
    LauncherRowParts parts(int row) const;
    LauncherRowParts parts(const QRect& itemRect, const QString& name, bool pinned) const;

    // The pressed button, for drawing.
    bool pressed(int row, Part part) const;
    // The keyboard's button: a row and a part, or no row (-1).
    int focusedRow() const;
    Part focusedPart() const { return focusedPart_; }
    // The keyboard's button while the list has the focus, for drawing.
    bool focused(int row, Part part) const;
    void focusRow(int row, Part part);

    static QString pinText(bool pinned);

  signals:
    void nameClicked(int row);
    void pinClicked(int row);
    // Up on the first row.
    void leftAtTop();
    // Printable text typed while the list has the focus.
    void typed(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Part partAt(const QPoint& point, int& row) const;
    void setPressedInside(bool inside);
    void press(int row, Part part);
    void refocusAfterReset();

    LauncherModel& model_;
    QPersistentModelIndex pressedIndex_;
    Part pressedPart_ = Part::none;
    bool pressedInside_ = false;
    Part focusedPart_ = Part::name;
    // The focused row's application, kept across the model's resets.
    std::string focusedPath_;
};

}  // namespace orvane
