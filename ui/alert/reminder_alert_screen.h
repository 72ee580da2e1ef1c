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

namespace platform {
class Clock;
}  // namespace platform

class OrvaneStore;
class OrvaneBackground;
class ReminderCard;

// The reminder alert window's content: the bell, the heading, one card per reminder popup in the
// store's order, and "Dismiss all" from two popups on. It holds nothing of its own: the cards
// follow the store's popup list in place.
//
// The window comes to the front on its own, over whatever the user is typing into, and a stray
// Return or Space must not check a reminder off. So no button is a default button and none holds
// the focus when the window appears, a button takes the focus only by Tab, and no key acts at all
// until the window has been shown for keyLockSeconds; a new popup starts that wait again.
class ReminderAlertScreen : public QWidget {
    Q_OBJECT

  public:
    static constexpr const char* heading = "A REMINDER WENT OFF";
    static constexpr const char* previewPrefix = "preview-";
    static constexpr double keyLockSeconds = 1.0;

    // The clock's uptime times the key lock.
    ReminderAlertScreen(OrvaneStore& store, const platform::Clock& clock,
                        QWidget* parent = nullptr);
    ~ReminderAlertScreen() override;

    // The cards in the order shown, for tests.
    std::vector<ReminderCard*> cards() const;
    QPushButton* dismissAllButton() const { return dismissAll_; }

    // Whether keys still go unheard.
    bool keysLocked() const;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void follow(const std::vector<Occurrence>& popups);
    // Starts the key lock and takes the focus back from any button.
    void arm();
    void guard(QWidget& button);

    OrvaneStore& store_;
    const platform::Clock& clock_;
    double armedAt_ = 0;
    OrvaneBackground* background_;
    QScrollArea* scroll_;
    QVBoxLayout* cardColumn_;
    QPushButton* dismissAll_;
    std::vector<ReminderCard*> cards_;
    Subscription popups_;
    Subscription now_;
};

}  // namespace orvane
