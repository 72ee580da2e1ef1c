// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBoxLayout>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/instant.h"
#include "core/observable.h"
#include "core/records.h"
#include "ui/bar/bar_services.h"

namespace orvane {

class ColoredPopup;
class EmojiLabel;
class SymbolLabel;
class TextBlock;

namespace bar {
class BarClock;
class BarStrip;
class BatteryItem;
class FaceButton;
class PlannerFace;
class Separator;
}  // namespace bar

// The content of the bar panel: one strip of items along the panel, a row on the bottom and top
// edges and a column on the left and right ones: the main menu, the search button, a separator,
// the scrolling groups, pins and running apps, a separator, the planner button with its due
// badge, the pet with its menu, a warning sign while saving is blocked, the wallet, the battery
// when there is one, and the clock.
//
// It draws the store and owns no data. Each store property it shows is watched on its own and
// changes only what it touches: a tick that moves only `now` repaints the clock (and the badge
// and battery when their figures change), and the strip is laid out again only when its groups,
// pins, running apps, icon size or axis differ from what it shows.
class Bar : public QWidget {
  public:
    explicit Bar(BarServices services, QWidget* parent = nullptr);
    ~Bar() override;

    // Whether the bar is a column: the stored edge is exactly "Left" or "Right".
    bool vertical() const { return vertical_; }

    ColoredPopup* mainMenu() const { return mainMenu_; }
    bar::FaceButton* searchButton() const { return search_; }
    const std::array<bar::Separator*, 2>& separators() const { return separators_; }
    bar::BarStrip* strip() const { return strip_; }
    bar::FaceButton* plannerButton() const { return planner_; }
    bar::PlannerFace* plannerFace() const { return plannerFace_; }
    ColoredPopup* petMenu() const { return petMenu_; }
    // The warning sign beside the wallet, shown while saving is blocked.
    SymbolLabel* saveBlockedSign() const { return blocked_; }
    TextBlock* wallet() const { return wallet_; }
    bar::BatteryItem* battery() const { return battery_; }
    bar::BarClock* clock() const { return clock_; }

    // The items along the bar in their order, leaving out the battery while it is absent.
    std::vector<QWidget*> items() const;

    QSize sizeHint() const override;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void followState(const OrvaneState& state);
    void followNow(Instant now);
    void applyAxis(bool vertical);
    void applyIconSize(double size);
    void refreshStrip();
    void refreshDue();
    void refreshBattery();

    BarServices services_;
    QBoxLayout* layout_;
    ColoredPopup* mainMenu_;
    SymbolLabel* mainFace_;
    bar::FaceButton* search_;
    SymbolLabel* searchFace_;
    std::array<bar::Separator*, 2> separators_;
    bar::BarStrip* strip_;
    bar::FaceButton* planner_;
    bar::PlannerFace* plannerFace_;
    ColoredPopup* petMenu_;
    EmojiLabel* petFace_;
    SymbolLabel* blocked_;
    TextBlock* wallet_;
    bar::BatteryItem* battery_;
    bar::BarClock* clock_;

    // What is shown now, so a change redraws only what differs.
    bool vertical_ = false;
    bool axisShown_ = false;
    double iconSize_ = 0;
    double opacity_ = 1;
    std::string edge_;
    QString petName_;
    bool showBattery_ = false;
    // The state last followed: while someone works, the tick changes only the banked seconds,
    // which the bar does not show.
    std::optional<OrvaneState> followed_;

    Subscription stateSubscription_;
    Subscription nowSubscription_;
    Subscription runningSubscription_;
    Subscription petMessageSubscription_;
};

}  // namespace orvane
