// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unicode/uversion.h>

#include <QCoreApplication>
#include <QTimeZone>
#include <map>

#include "ui/bar/bar_clock.h"
#include "ui/bar/saved_clock_forms.h"

namespace orvane {
namespace {

// A cache folder in memory that tells how often it was written.
struct MemoryCache {
    // Keyed by the name the clock asks for; the damage test plants bytes here directly, without
    // going through the write callback.
    std::map<std::string, std::string> files;
    int writes = 0;

    // Both callbacks capture this, so the struct must stay in place and outlive any clock that
    // holds them. In shownBy the clock is a local and dies first.
    ClockFormsCache calls() {
        return {[this](const std::string& name) -> std::optional<std::string> {
                    const auto found = files.find(name);
                    // A missing name gives nullopt, which is not the same as a stored empty
                    // string: the "empty" damage case relies on the difference.
                    if (found == files.end())
                        return std::nullopt;
                    return found->second;
                },
                [this](const std::string& name, const std::string& bytes) {
                    files[name] = bytes;
                    // Counts a write of identical bytes too, which a look at the files alone would
                    // not reveal.
                    ++writes;
                }};
    }
};

struct Texts {
    QString time;
    QString date;
    QString compact;
    bool operator==(const Texts&) const = default;
};

// Found by GoogleTest through the argument's namespace, so a failed comparison prints three
// readable texts rather than raw bytes.
void PrintTo(const Texts& texts, std::ostream* out) {
    *out << texts.time.toStdString() << " | " << texts.date.toStdString() << " | "
         << texts.compact.toStdString();
}

// The texts a fresh clock over the cache shows, once the queued work of showing it has run.
Texts shownBy(MemoryCache& cache, const QLocale& locale, const QDateTime& local) {
    // A new clock per call, so forms held by an earlier clock object are gone and the cache
    // carries the answer across.
    bar::BarClock clock(nullptr, cache.calls());
    clock.setTime(local, locale);
    // Must run before the texts are read and before the caller looks at the cache, since the tests
    // check files and writes as soon as this returns.
    QCoreApplication::processEvents();
    return {clock.timeText(), clock.dateText(), clock.compactText()};
}

const std::vector<QDateTime>& probes() {
    // Covers midnight, noon, the last minute of a day, one- and two-digit hours, days and months.
    // The list is static, so the returned reference stays valid.
    static const std::vector<QDateTime> times = {
        QDateTime(QDate(2026, 1, 1), QTime(0, 0)),     QDateTime(QDate(2026, 3, 7), QTime(9, 5)),
        QDateTime(QDate(2026, 5, 31), QTime(12, 0)),   QDateTime(QDate(2026, 9, 15), QTime(15, 4)),
        QDateTime(QDate(2026, 12, 21), QTime(23, 59)),
    };
    return times;
}

struct LocaleCase {
    const char* locale;
    bool saved;  // whether ICU's answer can be written down
};

class SavedClockFormsTest : public testing::TestWithParam<LocaleCase> {};

// The second run reads the answer the first wrote, and shows exactly what ICU shows.
TEST_P(SavedClockFormsTest, ShowTheSameTextsAsIcu) {
    const QLocale locale(QString::fromLatin1(GetParam().locale));
    MemoryCache cache;
    // Fills the cache from 1 January at midnight alone; the later probes need other months and the
    // afternoon, so the saved answer has to cover more than the moment it was made for.
    shownBy(cache, locale, probes().front());
    ASSERT_EQ(cache.files.size(), GetParam().saved ? 1U : 0U);
    for (const QDateTime& local : probes()) {
        SCOPED_TRACE(local.toString(Qt::ISODate).toStdString());
        // The expected texts come from the formatting functions directly and never touch the
        // cache.
        const Texts fromIcu{bar::clockTime(locale, local), bar::clockDate(locale, local),
                            bar::clockHourMinute(locale, local)};
        EXPECT_EQ(shownBy(cache, locale, local), fromIcu);
    }
    // Six clocks have run by now, one to fill the cache and one for each of the five probes, yet a
    // saved locale counts a single write.
    EXPECT_EQ(cache.writes, GetParam().saved ? 1 : 0) << "a saved answer is not written again";
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SavedClockFormsTest,
    testing::Values(LocaleCase{"en_US", true}, LocaleCase{"en_GB", true}, LocaleCase{"de_DE", true},
                    LocaleCase{"fr_FR", true}, LocaleCase{"es_ES", true}, LocaleCase{"ru_RU", true},
                    LocaleCase{"pl_PL", true}, LocaleCase{"ja_JP", true}, LocaleCase{"ko_KR", true},
                    LocaleCase{"zh_CN", true}, LocaleCase{"zh_TW", true}, LocaleCase{"ar_EG", true},
                    LocaleCase{"hi_IN", true}, LocaleCase{"C", true},
                    // Not Gregorian: ICU formats these every time.
                    LocaleCase{"fa_IR", false}, LocaleCase{"th_TH", false}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.locale); });

// Plants German texts in the en_US answer: ICU would not give them for that locale, so seeing them
// proves that the saved forms were used.
TEST(SavedClockForms, AreUsedInsteadOfIcu) {
    const QLocale locale(QStringLiteral("en_US"));
    MemoryCache cache;
    const QDateTime afternoon(QDate(2026, 3, 7), QTime(15, 4));
    shownBy(cache, locale, afternoon);
    ASSERT_EQ(cache.files.size(), 1U);
    // A reference into the map, so assigning to it below changes the cached file without raising
    // the write count.
    std::string& bytes = cache.files.begin()->second;
    auto forms = bar::parseSavedForms(bytes, locale.name());
    ASSERT_TRUE(forms);
    // Months count from zero, so index 2 is March, the month of the probe.
    forms->months[2] = QStringLiteral("Mrz");
    forms->pm = QStringLiteral("nachm.");
    bytes = bar::serialise(*forms, locale.name());

    const Texts shown = shownBy(cache, locale, afternoon);
    EXPECT_EQ(shown.date, QStringLiteral("Mrz 7"));
    // 15:04 becomes 3:04 on the twelve-hour clock. simplified() turns whatever white space stands
    // before the day period, no-break kinds included, into a plain space.
    EXPECT_EQ(shown.compact.simplified(), QStringLiteral("3:04 nachm."));
    EXPECT_EQ(cache.writes, 1);
}

// Whatever the cache holds, the clock shows ICU's texts and writes a good answer in its place.
TEST(SavedClockForms, ThatAreDamagedAreWorkedOutAgain) {
    const QLocale locale(QStringLiteral("de_DE"));
    const QDateTime afternoon(QDate(2026, 3, 7), QTime(15, 4));
    MemoryCache good;
    const Texts expected = shownBy(good, locale, afternoon);
    ASSERT_EQ(good.files.size(), 1U);
    const std::string name = good.files.begin()->first;
    const std::string bytes = good.files.begin()->second;
    // Changes the first occurrence. The searched text must be in the de_DE answer: otherwise find
    // gives npos and replace throws std::out_of_range.
    const auto replaced = [&bytes](const std::string& from, const std::string& to) {
        std::string changed = bytes;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    // A well-formed answer for en_US, stored below under the de_DE name, so the locale recorded
    // inside the bytes has to be checked as well as the file name.
    const auto enBytes = [] {
        MemoryCache other;
        shownBy(other, QLocale(QStringLiteral("en_US")), QDateTime(QDate(2026, 1, 1), QTime()));
        return other.files.begin()->second;
    }();
    struct Damage {
        const char* what;
        std::string bytes;
    };
    // Each entry breaks one thing in the good answer or replaces it whole. The "not text" bytes
    // need their explicit length, because the zero byte would otherwise end the string after two
    // characters.
    for (const Damage& damage : {
             Damage{"empty", ""},
             Damage{"cut short", bytes.substr(0, bytes.size() / 2)},
             Damage{"no last line end", bytes.substr(0, bytes.size() - 1)},
             Damage{"another format", replaced("orvane-clock-forms 1", "orvane-clock-forms 2")},
             Damage{"another ICU", replaced("\nicu ", "\nicu 0.")},
             Damage{"another locale", enBytes},
             Damage{"eleven months", replaced("\tDez.", "")},
             Damage{"a field it cannot fill", replaced("monthDay d. MMM", "monthDay d. MMMM")},
             Damage{"no digits", replaced("digits 0\t", "digits \t")},
             Damage{"not text", std::string("\xff\xfe\x00\x01", 4)},
         }) {
        SCOPED_TRACE(damage.what);
        MemoryCache cache;
        cache.files[name] = damage.bytes;
        EXPECT_EQ(shownBy(cache, locale, afternoon), expected);
        // The repaired file must match the good one byte for byte, so the same locale has to
        // serialise the same way twice.
        EXPECT_EQ(cache.files[name], bytes);
    }
}

// Made-up forms show where each piece of the output came from: m3 is a month from the format list,
// s3 one from the standalone list, and the Arabic-Indic digits prove that numbers go through the
// digit table.
TEST(SavedClockForms, FillPatterns) {
    bar::SavedClockForms forms;
    for (int month = 0; month < 12; ++month) {
        forms.months[static_cast<std::size_t>(month)] = QStringLiteral("m%1").arg(month + 1);
        forms.standaloneMonths[static_cast<std::size_t>(month)] =
            QStringLiteral("s%1").arg(month + 1);
    }
    // The ten digits have consecutive code points, so adding 5 to the zero gives ٥.
    for (int digit = 0; digit < 10; ++digit)
        forms.digits[static_cast<std::size_t>(digit)] = QChar(u'٠' + digit);
    forms.am = QStringLiteral("am");
    forms.pm = QStringLiteral("pm");
    // Five past midnight tells the hour fields apart: h gives 12, H and K give 0, and k gives 24.
    // At 19:40 they give 7, 19, 7 and 19.
    const QDateTime midnight(QDate(2026, 3, 7), QTime(0, 5));
    const QDateTime evening(QDate(2026, 11, 17), QTime(19, 40));
    struct Case {
        const char* pattern;
        const char* atMidnight;  // null for a pattern it cannot fill
        const char* inTheEvening;
    };
    const auto text = [](const char* utf8) {
        return utf8 != nullptr ? std::optional(QString::fromUtf8(utf8)) : std::nullopt;
    };
    // A doubled letter pads to two digits, quoted text is copied, and two apostrophes give one. A
    // single unsupported field, such as MMMM or y, makes the whole pattern fail instead of being
    // skipped.
    for (const Case& expected : {
             Case{"h:mm a", "١٢:٠٥ am", "٧:٤٠ pm"},
             Case{"HH:mm", "٠٠:٠٥", "١٩:٤٠"},
             Case{"K:mm aaa", "٠:٠٥ am", "٧:٤٠ pm"},
             Case{"kk.m", "٢٤.٥", "١٩.٤٠"},
             Case{"d MMM", "٧ m3", "١٧ m11"},
             Case{"LLL dd", "s3 ٠٧", "s11 ١٧"},
             Case{"M/d", "٣/٧", "١١/١٧"},
             Case{"d 'de' MMM", "٧ de m3", "١٧ de m11"},
             Case{"'o''clock' h", "o'clock ١٢", "o'clock ٧"},
             Case{"h''mm", "١٢'٠٥", "٧'٤٠"},
             Case{"MMMM d", nullptr, nullptr},
             Case{"h:mm B", nullptr, nullptr},
             Case{"hhh", nullptr, nullptr},
             Case{"y MMM d", nullptr, nullptr},
         }) {
        SCOPED_TRACE(expected.pattern);
        const QString pattern = QString::fromLatin1(expected.pattern);
        EXPECT_EQ(bar::formatSaved(pattern, forms, midnight), text(expected.atMidnight));
        EXPECT_EQ(bar::formatSaved(pattern, forms, evening), text(expected.inTheEvening));
    }
}

TEST(SavedClockForms, AreNamedOnlyForPlainLocaleNames) {
    // The ICU version is part of the name, so a build against another ICU looks for a different
    // file.
    EXPECT_EQ(bar::savedFormsName(QStringLiteral("de_DE")),
              std::string("clock-forms-icu" U_ICU_VERSION "-de_DE"));
    // The locale name ends up in a file name, so an empty one or one with slashes, dots or spaces
    // gets no name at all.
    for (const char* name : {"", "../de", "de/DE", "de DE", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bar::savedFormsName(QString::fromLatin1(name)), std::nullopt);
    }
}

}  // namespace
}  // namespace orvane
