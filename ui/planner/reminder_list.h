// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/observable.h"
#include "core/records.h"
#include "core/shared_list.h"
#include "ui/planner/planner_rows.h"
#include "ui/style/glass.h"

class QLabel;

namespace orvane {

class Calendar;
class Calendars;
class EmojiLabel;
class OrvaneStore;
class PushButton;
class SymbolLabel;
class TextLabel;

// One reminder's card: the open or checked circle, the title (wrapping), the due date and time,
// and the row label: green text once checked off, else the button that checks it off.
class ReminderRow : public Glass {
    Q_OBJECT

  public:
    static constexpr int iconWidth = 20;
    static constexpr int gap = 10;

    explicit ReminderRow(OrvaneStore& store, QWidget* parent = nullptr);

    void display(const Occurrence& occurrence, const planner::RowLabel& label, const QString& due);

    const std::string& id() const { return id_; }
    QLabel* title() const;
    QLabel* due() const;
    // The green text of a checked-off reminder; hidden otherwise.
    QLabel* claimedLabel() const;
    // The check-off button; hidden once checked off.
    PushButton* button() const { return button_; }
    SymbolLabel* icon() const { return icon_; }

  private:
    OrvaneStore& store_;
    std::string id_;
    SymbolLabel* icon_;
    TextLabel* title_;
    TextLabel* due_;
    QWidget* labelColumn_;
    QLabel* claimed_;
    PushButton* button_;
};

// The list of the two check-off tabs: a header with the wallet, then one card per reminder,
// earliest first; every reminder ("History") or those not checked off ("Check-offs +5").
//
// The history grows for years, so cards are not made per reminder: the list keeps the rows'
// positions in the history and their heights, and a small pool of cards shows the rows in view,
// moved and refilled as the list scrolls. Rows are recomputed only when the history itself
// changed; a tick or a payment only refills the cards in view.
class ReminderList : public QAbstractScrollArea {
    Q_OBJECT

  public:
    static constexpr int spacing = 10;
    static constexpr int emptyPadding = 16;

    ReminderList(OrvaneStore& store, Calendars& calendars, QWidget* parent = nullptr);

    bool historyForm() const { return historyForm_; }
    void setHistoryForm(bool historyForm);

    // For tests and the screen: the rows as listed now.
    std::size_t rowCount();
    const Occurrence& occurrence(std::size_t row);
    planner::RowLabel label(std::size_t row);
    QString heading() const;
    QString coins() const;
    bool showsEmptyText() const;
    // The cards in view, top to bottom, and the row each shows.
    std::vector<ReminderRow*> visibleCards() const;
    std::size_t rowOf(const ReminderRow* card) const;
    void scrollToRow(std::size_t row);
    int rebuilds() const { return rebuilds_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void follow(const OrvaneState& state);
    // Recomputes the rows when the history differs from the one they were made of; says whether
    // it did.
    bool sync();
    bool sync(const SharedList<Occurrence>& history);
    void rebuild();
    void measure();
    int titleHeight(const std::string& title);
    int contentHeight() const;
    void place();
    void refill();

    OrvaneStore& store_;
    Calendars& calendars_;
    bool historyForm_ = false;
    bool built_ = false;  // rows_ and tops_ are those of history_ in this form
    int scrolled_[2] = {0, 0};
    int rebuilds_ = 0;

    SharedList<Occurrence> history_;  // what rows_ point into
    std::vector<std::size_t> rows_;
    std::vector<int> tops_;  // each row's top in the content, then the end of the last

    int measuredFor_ = -1;    // the viewport width tops_ were measured at
    int measuredWidth_ = -1;  // the titles' width, which titleHeights_ hold heights at
    std::unordered_map<std::string, int> titleHeights_;
    TextLabel* measurer_;

    QWidget* header_;
    TextLabel* heading_;
    EmojiLabel* coin_;
    TextLabel* coins_;
    TextLabel* empty_;
    std::vector<ReminderRow*> pool_;
    std::vector<std::size_t> poolRows_;  // the row each card of the pool shows, in use

    Subscription state_;
    Subscription now_;
};

}  // namespace orvane
