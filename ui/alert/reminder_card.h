// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

#include "core/records.h"
#include "ui/style/glass.h"

class QPushButton;

namespace orvane {

class Calendar;
class OrvaneStore;
class TextLabel;
class WrappedText;

// One reminder popup: its title, as many lines as it takes, the time it fell due, "Check off"
// (not on a preview, which can never be checked off) and "Dismiss".
class ReminderCard : public Glass {
    Q_OBJECT

  public:
    static constexpr int spacing = 10;
    static constexpr double titlePoints = 24;

    ReminderCard(OrvaneStore& store, const Occurrence& popup, QWidget* parent = nullptr);

    const std::string& id() const { return id_; }
    // The same popup again, possibly with a changed title or time.
    void refresh(const Occurrence& popup);
    // The due time again, on the wall clock of the user's zone as it is now.
    void showTime();

    const WrappedText* title() const { return title_; }
    QString time() const;
    // Nothing on a preview.
    QPushButton* checkOffButton() const { return checkOff_; }
    QPushButton* dismissButton() const { return dismiss_; }

    // The due time of day in the calendar's zone, as the user's locale writes short times.
    static QString timeText(Instant due, const Calendar& calendar);

  private:
    // Read as one item: the title and the time.
    void name();

    OrvaneStore& store_;
    std::string id_;
    Instant due_;
    WrappedText* title_;
    TextLabel* time_;
    QPushButton* checkOff_ = nullptr;
    QPushButton* dismiss_;
};

}  // namespace orvane
