// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <memory>

#include "ui/bar/bar_services.h"

namespace orvane {

class TextBlock;

namespace bar {

class ClockForms;

// The time as the platform's short time style gives it ("9:41 AM", "09:41").
QString clockTime(const QLocale& locale, const QDateTime& local);
// Hour and minute in the locale's preferred form, with an abbreviated day period where the locale
// uses one ("9:41 AM", "09:41").
QString clockHourMinute(const QLocale& locale, const QDateTime& local);
// The abbreviated month name and the day of the month in the locale's order ("Dec 21", "21 déc.").
QString clockDate(const QLocale& locale, const QDateTime& local);

// The bar's clock. In a row: the time above the date, right-aligned, 1 point apart, at their
// natural size. In a column: one text of hour and minute, at most two lines, shrinking to 60 %
// when still too wide.
class BarClock : public QWidget {
  public:
    static constexpr int columnWidth = 50;

    explicit BarClock(QWidget* parent = nullptr, ClockFormsCache cache = {});
    ~BarClock() override;

    bool vertical() const { return vertical_; }
    void setVertical(bool vertical);
    // Changes only the texts that differ, so a tick in the same minute repaints nothing.
    void setTime(const QDateTime& local, const QLocale& locale = QLocale::system());

    const QString& timeText() const;
    const QString& dateText() const;
    const QString& compactText() const;
    TextBlock* timeBlock() const { return time_; }
    TextBlock* dateBlock() const { return date_; }
    TextBlock* compactBlock() const { return compact_; }

  private:
    TextBlock* time_;
    TextBlock* date_;
    TextBlock* compact_;
    bool vertical_ = false;
    ClockFormsCache cache_;
    // The locale's formats, made again only when the locale changes.
    std::unique_ptr<ClockForms> forms_;
    // The wall-clock minute the texts show: the 5-second tick formats anew only when it changes.
    QDate shownDate_;
    int shownMinute_ = -1;
    QString shownLocale_;
};

}  // namespace bar
}  // namespace orvane
