// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bar/bar_clock.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "ui/bar/saved_clock_forms.h"
#include "ui/bar/text_block.h"
#include "ui/style/time_text.h"
#include "ui/style/typography.h"

namespace orvane::bar {

namespace {

// Writes the time and date in a locale's own forms and shows them as two lines in a row or one
// compact text in a column. Making ICU's pattern generator is slow, so ClockForms first asks the
// cache for a saved answer and builds two SkeletonFormats only when there is none.
// BarClock::setTime() drives this: it keeps one ClockForms per locale and, after an ICU answer,
// schedules save(), which checks the answer before writing it. Where neither source gives a text,
// Qt's own form is used.
QString utf16(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Nothing when ICU has none for the locale.
std::unique_ptr<icu::DateTimePatternGenerator> patternGenerator(const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(
            icu::Locale(locale.name().toStdString().c_str()), status));
    // ICU reports failure through the status and does not throw, so the status is tested before
    // the generator is handed out.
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
    // The temporary generator lives until the other constructor has finished, and that one uses it
    // only while it runs.
    SkeletonFormat(const QLocale& locale, const char* skeleton)
        : SkeletonFormat(locale, skeleton, patternGenerator(locale).get()) {}

    // A missing generator or a failed step leaves format_ empty, and format() then returns
    // nothing. pattern_ may be filled by that time, so format_ is the one that tells success.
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
        pattern_ = utf16(pattern);
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, where, status);
        if (U_FAILURE(status))
            return;
        // The local time is worked out already: it is formatted as if it were UTC.
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
        format_ = std::move(format);
    }

    const QString& localeName() const { return locale_; }
    const QString& pattern() const { return pattern_; }
    const icu::SimpleDateFormat* icuFormat() const { return format_.get(); }

    // Nothing when ICU could not make the pattern.
    std::optional<QString> format(const QDateTime& local) const {
        if (!format_)
            return std::nullopt;
        // Relabels the wall clock as UTC without converting it: 14:05 in any zone becomes 14:05
        // UTC, and the formatter, which is set to UTC, writes 14:05 again.
        const QDateTime asUtc(local.date(), local.time(), QTimeZone::utc());
        icu::UnicodeString text;
        format_->format(static_cast<UDate>(asUtc.toMSecsSinceEpoch()), text);
        return utf16(text);
    }

  private:
    QString locale_;
    QString pattern_;
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

namespace {

constexpr const char* hourMinuteSkeleton = "jmm";  // the preferred hour, a day period where used
constexpr const char* monthDaySkeleton = "MMMd";

// The text, or Qt's nearest form when there is none.
QString hourMinute(std::optional<QString> text, const QLocale& locale, const QDateTime& local) {
    return std::move(text).value_or(style::shortTime(locale, local.time()));
}

QString monthDay(std::optional<QString> text, const QLocale& locale, const QDateTime& local) {
    return std::move(text).value_or(locale.toString(local.date(), QStringLiteral("MMM d")));
}

// What the saved names must hold for the formats' patterns, as ICU formats each name alone;
// nothing unless ICU formats every minute of a day and every day of a leap year the same way
// from them.
std::optional<SavedClockForms> writeDown(const SkeletonFormat& hourMinute,
                                         const SkeletonFormat& monthDay) {
    if (!hourMinute.icuFormat() || !monthDay.icuFormat())
        return std::nullopt;
    // The forms hold twelve months and the check below walks Gregorian days, so a locale with
    // another calendar is not written down and stays with ICU.
    const char* calendar = monthDay.icuFormat()->getCalendar()->getType();
    if (std::string_view(calendar) != "gregorian" ||
        std::string_view(hourMinute.icuFormat()->getCalendar()->getType()) != "gregorian")
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // This one formatter collects all the names, changing its pattern from month to stand-alone
    // month, day period and minute.
    icu::SimpleDateFormat names(icu::UnicodeString(u"MMM"),
                                icu::Locale(monthDay.localeName().toStdString().c_str()), status);
    if (U_FAILURE(status))
        return std::nullopt;
    names.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
    const auto name = [&names](const QDateTime& at) {
        icu::UnicodeString text;
        names.format(static_cast<UDate>(at.toMSecsSinceEpoch()), text);
        return utf16(text);
    };
    const auto at = [](int month, int hour, int minute) {
        return QDateTime(QDate(2024, month, 15), QTime(hour, minute), QTimeZone::utc());
    };
    SavedClockForms forms;
    forms.hourMinutePattern = hourMinute.pattern();
    forms.monthDayPattern = monthDay.pattern();
    for (int month = 1; month <= 12; ++month)
        forms.months[static_cast<std::size_t>(month - 1)] = name(at(month, 12, 0));
    // LLL is the month standing alone, MMM the month inside a date; some languages write the two
    // differently, so both sets are kept.
    names.applyPattern(icu::UnicodeString(u"LLL"));
    for (int month = 1; month <= 12; ++month)
        forms.standaloneMonths[static_cast<std::size_t>(month - 1)] = name(at(month, 12, 0));
    names.applyPattern(icu::UnicodeString(u"a"));
    // 9:00 and 15:00 lie on either side of noon, so they give the two day periods.
    forms.am = name(at(1, 9, 0));
    forms.pm = name(at(1, 15, 0));
    // Minutes 0 to 9 in the pattern "m" come out as a single digit each, which yields the locale's
    // own digits.
    names.applyPattern(icu::UnicodeString(u"m"));
    for (int digit = 0; digit < 10; ++digit)
        forms.digits[static_cast<std::size_t>(digit)] = name(at(1, 0, digit));

    // Goes through all 1,440 minutes, 845 being 14:05. One difference from ICU, or a pattern that
    // formatSaved() cannot handle where ICU can, rejects the forms altogether.
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const QDateTime local(QDate(2024, 1, 1), QTime(minute / 60, minute % 60));
        if (formatSaved(forms.hourMinutePattern, forms, local) != hourMinute.format(local))
            return std::nullopt;
    }
    // 2024 is a leap year, so 29 February is among the days compared.
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1)) {
        const QDateTime local(day, QTime(12, 0));
        if (formatSaved(forms.monthDayPattern, forms, local) != monthDay.format(local))
            return std::nullopt;
    }
    return forms;
}

}  // namespace

// One locale's two forms: from a saved answer when there is one, else from ICU.
class ClockForms {
  public:
    // Without a name for the locale, or without a reader, the cache is passed over. Bytes that do
    // not parse leave saved_ empty too, and ICU is asked as if nothing had been saved.
    ClockForms(const QLocale& locale, const ClockFormsCache& cache) : locale_(locale.name()) {
        name_ = savedFormsName(locale_);
        if (name_ && cache.read)
            if (const auto bytes = cache.read(*name_))
                saved_ = parseSavedForms(*bytes, locale_);
        // From here on, either saved_ is set or both ICU formats exist. hourMinute() and
        // monthDay() rely on this and use the pointers without testing them.
        if (saved_)
            return;
        const auto generator = patternGenerator(locale);
        hourMinute_ = std::make_unique<SkeletonFormat>(locale, hourMinuteSkeleton, generator.get());
        monthDay_ = std::make_unique<SkeletonFormat>(locale, monthDaySkeleton, generator.get());
    }

    const QString& localeName() const { return locale_; }
    bool fromIcu() const { return !saved_; }

    QString hourMinute(const QLocale& locale, const QDateTime& local) const {
        // The qualifier is needed: inside the class the plain name means this method and not the
        // function that adds Qt's fallback.
        return bar::hourMinute(saved_ ? formatSaved(saved_->hourMinutePattern, *saved_, local)
                                      : hourMinute_->format(local),
                               locale, local);
    }

    QString monthDay(const QLocale& locale, const QDateTime& local) const {
        return bar::monthDay(saved_ ? formatSaved(saved_->monthDayPattern, *saved_, local)
                                    : monthDay_->format(local),
                             locale, local);
    }

    // Writes ICU's answer down for the next run, when it can be.
    void save(const ClockFormsCache& cache) const {
        // There is nothing to do when the answer came from the cache, and nowhere to put it
        // without a name or a writer.
        if (saved_ || !name_ || !cache.write)
            return;
        const auto forms = writeDown(*hourMinute_, *monthDay_);
        if (!forms)
            return;
        std::string bytes = serialise(*forms, locale_);
        // The bytes are written only if reading them back gives the same forms, so the next run
        // does not get an answer that differs from this one.
        if (parseSavedForms(bytes, locale_) == forms)
            cache.write(*name_, bytes);
    }

  private:
    QString locale_;
    std::optional<std::string> name_;
    std::optional<SavedClockForms> saved_;
    std::unique_ptr<SkeletonFormat> hourMinute_;
    std::unique_ptr<SkeletonFormat> monthDay_;
};

QString clockTime(const QLocale& locale, const QDateTime& local) {
    return style::shortTime(locale, local.time());
}

// Makes a generator for this one call. BarClock::setTime() goes through ClockForms instead, which
// keeps its formats.
QString clockHourMinute(const QLocale& locale, const QDateTime& local) {
    return hourMinute(SkeletonFormat(locale, hourMinuteSkeleton).format(local), locale, local);
}

QString clockDate(const QLocale& locale, const QDateTime& local) {
    return monthDay(SkeletonFormat(locale, monthDaySkeleton).format(local), locale, local);
}

// The text blocks are made without a parent; adding them to the column, which is this widget's
// layout, makes the clock their owner.
BarClock::BarClock(QWidget* parent, ClockFormsCache cache)
    : QWidget(parent),
      time_(new TextBlock({}, style::systemFont(13, QFont::DemiBold))),
      date_(new TextBlock({}, style::systemFont(10))),
      compact_(new TextBlock({}, style::systemFont(10, QFont::DemiBold))),
      cache_(std::move(cache)) {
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
    // Comes last, as it needs all three blocks to exist and hides those that the row does not use.
    setVertical(false);
}

BarClock::~BarClock() = default;

// setTime() fills all three texts on either axis, so turning the clock only changes which are
// visible. The accessible name follows at the next setTime(), which the reset minute lets through,
// as real minutes run from 0 to 1439.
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
    // 14:05:10 and 14:05:50 are both minute 845, so the second call stops here. The date catches
    // the same minute on another day, and the locale a change of language.
    if (minute == shownMinute_ && local.date() == shownDate_ && locale.name() == shownLocale_)
        return;
    shownDate_ = local.date();
    shownMinute_ = minute;
    shownLocale_ = locale.name();
    // Built on the first call and again only when the locale changes, so an ordinary minute costs
    // just the formatting.
    if (!forms_ || forms_->localeName() != locale.name()) {
        forms_ = std::make_unique<ClockForms>(locale, cache_);
        // Writing ICU's answer down waits until the bar is shown.
        if (forms_->fromIcu() && cache_.write)
            QTimer::singleShot(0, this, [this] { forms_->save(cache_); });
    }
    time_->setText(clockTime(locale, local));
    compact_->setText(forms_->hourMinute(locale, local));
    date_->setText(forms_->monthDay(locale, local));
    // A reader hears what is on screen: the compact time in a column, the time and the date in a
    // row.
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
