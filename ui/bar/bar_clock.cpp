#include "ui/bar/bar_clock.h"

#include <QTimeZone>
#include <QVBoxLayout>
#include <cmath>

#include "ui/bar/text_block.h"
#include "ui/style/typography.h"

namespace orvane::bar {

QString clockTime(const QLocale& locale, const QDateTime& local) {
    return locale.toString(local.time(), QLocale::ShortFormat);
}

QString clockDate(const QLocale& locale, const QDateTime& local) {
    // The order of day and month follows the locale's own short date.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const auto day = pattern.indexOf(QLatin1Char('d'));
    const auto month = pattern.indexOf(QLatin1Char('M'));
    const bool dayFirst = day >= 0 && month >= 0 && day < month;
    return locale.toString(local.date(),
                           dayFirst ? QStringLiteral("d MMM") : QStringLiteral("MMM d"));
}

QDateTime localTime(Instant instant) {
    const auto milliseconds = static_cast<qint64>(std::floor(toUnixSeconds(instant) * 1000));
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::systemTimeZone());
}

BarClock::BarClock(QWidget* parent)
    : QWidget(parent),
      time_(new TextBlock({}, style::systemFont(13, QFont::DemiBold))),
      date_(new TextBlock({}, style::systemFont(10))),
      compact_(new TextBlock({}, style::systemFont(10, QFont::DemiBold))) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    for (TextBlock* line : {time_, date_}) {
        line->setMaxLines(1);
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setKeepsWidestWidth(true);
        column->addWidget(line, 0, Qt::AlignRight);
    }
    date_->setTone(TextBlock::Tone::secondary);
    compact_->setMaxLines(2);
    compact_->setMinimumScale(0.6);
    compact_->setAlignment(Qt::AlignCenter);
    compact_->setMaximumWidth(columnWidth);
    column->addWidget(compact_, 0, Qt::AlignHCenter);
    setVertical(false);
}

void BarClock::setVertical(bool vertical) {
    vertical_ = vertical;
    time_->setVisible(!vertical);
    date_->setVisible(!vertical);
    compact_->setVisible(vertical);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void BarClock::setTime(const QDateTime& local, const QLocale& locale) {
    const QString time = clockTime(locale, local);
    time_->setText(time);
    compact_->setText(time);
    date_->setText(clockDate(locale, local));
}

const QString& BarClock::timeText() const {
    return time_->text();
}
const QString& BarClock::dateText() const {
    return date_->text();
}

}  // namespace orvane::bar
