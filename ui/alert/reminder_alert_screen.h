// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/observable.h"
#include "core/records.h"

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orvane {

class OrvaneStore;
class OrvaneBackground;
class ReminderCard;

// The reminder alert window's content: the bell, the heading, one card per reminder popup in the
// store's order, and "Dismiss all" from two popups on. It holds nothing of its own: the cards
// follow the store's popup list in place.
//
// No button here takes the keyboard focus or acts as a default button: the window comes to the
// front on its own, over whatever the user is typing into, and a stray Return or Space must not
// check a reminder off.
class ReminderAlertScreen : public QWidget {
    Q_OBJECT

  public:
    static constexpr const char* heading = "A REMINDER WENT OFF";
    static constexpr const char* previewPrefix = "preview-";

    explicit ReminderAlertScreen(OrvaneStore& store, QWidget* parent = nullptr);
    ~ReminderAlertScreen() override;

    // The cards in the order shown, for tests.
    std::vector<ReminderCard*> cards() const;
    QPushButton* dismissAllButton() const { return dismissAll_; }

  private:
    void follow(const std::vector<Occurrence>& popups);

    OrvaneStore& store_;
    OrvaneBackground* background_;
    QScrollArea* scroll_;
    QVBoxLayout* cardColumn_;
    QPushButton* dismissAll_;
    std::vector<ReminderCard*> cards_;
    Subscription popups_;
    Subscription now_;
};

}  // namespace orvane
