// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>

#include "core/observable.h"
#include "core/records.h"
#include "features/pets.h"
#include "ui/style/glass.h"
#include "ui/style/popover.h"

class QLabel;
class QPushButton;

namespace orvane {

class EmojiLabel;
class OrvaneStore;

class TextField;

// One pet of the shop: its picture and shown name, and either its snacks with "Equip" (or
// "Equipped") and "Name", or its buy button, disabled exactly while the wallet is short of its
// price. "Name" opens a popover to rename the pet; only its "Save" renames, any other way of
// closing it drops what was typed.
class PetCard : public Glass {
    Q_OBJECT

  public:
    static constexpr double emojiPoints = 42;
    static constexpr int spacing = 8;

    PetCard(OrvaneStore& store, const Pet& pet, QWidget* parent = nullptr);
    ~PetCard() override;

    const Pet& pet() const { return pet_; }
    // Shows the state again; a purchase, an equip or a rename elsewhere shows at once.
    void refresh(const OrvaneState& state);

    // The rename popover, open while naming.
    bool naming() const;
    void openNaming();
    void saveName();
    void closeNaming();

    // "Buy · 33.33 coins" for a price of 3333 cents.
    static QString buyTitle(std::int64_t price);

    QLabel* nameLabel() const { return name_; }
    QLabel* snacksLabel() const { return snacks_; }
    QPushButton* equipButton() const { return equip_; }
    QPushButton* nameButton() const { return rename_; }
    QPushButton* buyButton() const { return buy_; }
    Popover* popover() const { return popover_; }
    TextField* nameField() const { return nameField_; }
    QPushButton* saveNameButton() const { return saveName_; }

  private:
    void buildPopover();

    OrvaneStore& store_;
    const Pet& pet_;
    EmojiLabel* emoji_;
    QLabel* name_;
    QLabel* snacks_;
    QWidget* ownedRow_;
    QPushButton* equip_;
    QPushButton* rename_;
    QPushButton* buy_;
    QPointer<Popover> popover_;
    TextField* nameField_ = nullptr;
    QPushButton* saveName_ = nullptr;
};

}  // namespace orvane
