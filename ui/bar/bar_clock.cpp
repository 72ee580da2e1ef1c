// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bar/bar_clock.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QTimeZone>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "ui/bar/text_block.h"
#include "ui/style/time_text.h"
#include "ui/style/typography.h"

namespace orvane::bar {

namespace {

// Nothing when ICU has none for the locale.
std::unique_ptr<icu::DateTimePatternGenerator> patternGenerator(const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(
            icu::Locale(locale.name().toStdString().c_str()), status));
    if (U_FAILURE(status))
        return nullptr;
    return generator;
}

}  // namespace

// A locale's own form of a few fields (a skeleton such as "MMMd": "Dec 21", "21. Dez.",
// "12月21日"), from ICU's pattern generator, made once: the generator is slow to create, so the
// formats of one locale share one.
class SkeletonFormat {
  public:
    SkeletonFormat(const QLocale& locale, const char* skeleton)
        : SkeletonFormat(locale, skeleton, patternGenerator(locale).get()) {}

    SkeletonFormat(const QLocale& locale, const char* skeleton,
                   icu::DateTimePatternGenerator* generator)
        : locale_(locale.name()) {
        if (!generator)
            return;
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale where(locale_.toStdString().c_str());
        const icu::UnicodeString pattern =
            generator->getBestPattern(icu::UnicodeString(skeleton), status);
        if (U_FAILURE(status))
            return;
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, where, status);
        if (U_FAILURE(status))
            return;
        // The local time is worked out already: it is formatted as if it were UTC.
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
        format_ = std::move(format);
    }

    const QString& localeName() const { return locale_; }

    // Nothing when ICU could not make the pattern.
    std::optional<QString> format(const QDateTime& local) const {
        if (!format_)
            return std::nullopt;
        const QDateTime asUtc(local.date(), local.time(), QTimeZone::utc());
        icu::UnicodeString text;
        format_->format(static_cast<UDate>(asUtc.toMSecsSinceEpoch()), text);
        return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
    }

  private:
    QString locale_;
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

namespace {

constexpr const char* hourMinuteSkeleton = "jmm";  // the preferred hour, a day period where used
constexpr const char* monthDaySkeleton = "MMMd";

QString hourMinute(const SkeletonFormat& format, const QLocale& locale, const QDateTime& local) {
    return format.format(local).value_or(style::shortTime(locale, local.time()));
}

QString monthDay(const SkeletonFormat& format, const QLocale& locale, const QDateTime& local) {
    return format.format(local).value_or(locale.toString(local.date(), QStringLiteral("MMM d")));
}

}  // namespace

QString clockTime(const QLocale& locale, const QDateTime& local) {
    return style::shortTime(locale, local.time());
}

QString clockHourMinute(const QLocale& locale, const QDateTime& local) {
    return hourMinute(SkeletonFormat(locale, hourMinuteSkeleton), locale, local);
}

QString clockDate(const QLocale& locale, const QDateTime& local) {
    return monthDay(SkeletonFormat(locale, monthDaySkeleton), locale, local);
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

BarClock::~BarClock() = default;

void BarClock::setVertical(bool vertical) {
    vertical_ = vertical;
    shownMinute_ = -1;  // the spoken text follows the axis
    time_->setVisible(!vertical);
    date_->setVisible(!vertical);
    compact_->setVisible(vertical);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void BarClock::setTime(const QDateTime& local, const QLocale& locale) {
    // Every text shows the minute at most.
    const int minute = local.time().hour() * 60 + local.time().minute();
    if (minute == shownMinute_ && local.date() == shownDate_ && locale.name() == shownLocale_)
        return;
    shownDate_ = local.date();
    shownMinute_ = minute;
    shownLocale_ = locale.name();
    if (!hourMinute_ || hourMinute_->localeName() != locale.name()) {
        const auto generator = patternGenerator(locale);
        hourMinute_ = std::make_unique<SkeletonFormat>(locale, hourMinuteSkeleton, generator.get());
        monthDay_ = std::make_unique<SkeletonFormat>(locale, monthDaySkeleton, generator.get());
    }
    time_->setText(clockTime(locale, local));
    compact_->setText(hourMinute(*hourMinute_, locale, local));
    date_->setText(monthDay(*monthDay_, locale, local));
    const QString spoken =
        vertical_ ? compact_->text() : time_->text() + QStringLiteral(", ") + date_->text();
    if (accessibleName() != spoken)
        setAccessibleName(spoken);
}

const QString& BarClock::timeText() const {
    return time_->text();
}
const QString& BarClock::dateText() const {
    return date_->text();
}
const QString& BarClock::compactText() const {
    return compact_->text();
}

}  // namespace orvane::bar
