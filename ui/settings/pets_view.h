// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

#include "core/observable.h"
#include "core/records.h"
#include "ui/style/push_button.h"

class QLabel;
class QPushButton;

namespace orvane {

class AdaptiveGrid;
class EmojiLabel;
class OrvaneStore;
class PetCard;

// The "Pet Shop" tab: the companion with "Feed" and its latest reaction, how coins are earned,
// and a card for every pet of the catalogue in a grid that adapts its columns to the width.
class PetsView : public QWidget {
    Q_OBJECT

  public:
    static constexpr int minimumColumn = 180;
    static constexpr int spacing = 12;
    static constexpr double companionPoints = 48;
    static constexpr const char* companionLine = "Your companion";
    static constexpr const char* earningRule =
        "Earn 1 coin for every 3 active minutes, or up to 5 by checking off a due reminder. "
        "Wallet limit: 9,999 coins.";

    explicit PetsView(OrvaneStore& store, QWidget* parent = nullptr);
    ~PetsView() override;

    EmojiLabel* companionEmoji() const { return emoji_; }
    QLabel* companionName() const { return name_; }
    QLabel* companionMessage() const { return message_; }
    QPushButton* feedButton() const { return feed_; }
    QLabel* earningLine() const { return rule_; }
    const std::vector<PetCard*>& cards() const { return cards_; }
    AdaptiveGrid* grid() const { return grid_; }

  private:
    void refresh(const OrvaneState& state);
    void showMessage(const std::string& message);

    OrvaneStore& store_;
    EmojiLabel* emoji_;
    QLabel* name_;
    QLabel* message_;
    PushButton* feed_;
    QLabel* rule_;
    AdaptiveGrid* grid_;
    std::vector<PetCard*> cards_;
    Subscription state_;
    Subscription petMessage_;
};

}  // namespace orvane
