// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/backups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/save_file.h"
#include "core/store.h"
#include "platform/fake/fakes.h"
#include "platform/posix/posix_files.h"
#include "tests/posix/temp_folder.h"

namespace orvane {
namespace {

using testing::modeOf;
using testing::readFile;
using testing::writeFile;

namespace fs = std::filesystem;

// Drives a real store over real files in a temporary folder and checks the daily backups it makes
// of its save file, and the way back from a damaged one. The wallet serves as a marker: a state is
// written with a known number of cents, and reading that number back from the save file or a
// backup tells which version it holds. Tests lay out the files first, then start the store, then
// change the shared clock, zone or write refusal, which the running store meets on its next call.
OrvaneState withCents(std::int64_t cents) {
    OrvaneState state;
    state.cents = cents;
    return state;
}

// A file that cannot be decoded gives -1, a wallet no test writes, so a broken backup shows up in
// a comparison instead of ending the test.
std::int64_t centsIn(const fs::path& file) {
    auto decoded = SaveFile::decode(readFile(file));
    return decoded ? decoded.value().cents : -1;
}

// The user's zone, changed by the test while the store runs.
class MovingCalendar final : public Calendars {
  public:
    // Builds the calendar on first use and again once zone differs from the one it was built for.
    // The result belongs to calendar_, so a reference kept from before a change of zone dangles
    // after the next call.
    const Calendar& current() override {
        if (!calendar_ || calendar_->zoneId() != zone)
            calendar_ = std::make_unique<Calendar>(zone);
        return *calendar_;
    }
    // Berlin is one hour ahead of UTC in January, so the last UTC hour of a day already belongs to
    // the next day here.
    std::string zone = "Europe/Berlin";

  private:
    std::unique_ptr<Calendar> calendar_;
};

// Real files whose atomic writes can be made to fail, as a full disk would.
class RefusingFiles final : public platform::Files {
  public:
    explicit RefusingFiles(platform::Files& real) : real_(real) {}
    fs::path dataHome() const override { return real_.dataHome(); }
    bool exists(const fs::path& path) const override { return real_.exists(path); }
    platform::Status createFolders(const fs::path& path) override {
        return real_.createFolders(path);
    }
    platform::Result<std::string> readAll(const fs::path& path) const override {
        return real_.readAll(path);
    }
    std::optional<platform::FileStamp> stamp(const fs::path& path) const override {
        return real_.stamp(path);
    }
    // The refusal comes before the real write, so the file at path keeps its bytes. keepCopy and
    // moveAside still go through, which lets the tests see what a store leaves behind when just
    // the write fails.
    platform::Status writeAtomically(const fs::path& path, std::string_view bytes) override {
        if (refuseWrites)
            return platform::Error{"cannot write " + path.string() + ": the disk is full"};
        return real_.writeAtomically(path, bytes);
    }
    void removeLeftovers(const fs::path& path) override { real_.removeLeftovers(path); }
    platform::Status keepCopy(const fs::path& file, const fs::path& copy) override {
        return real_.keepCopy(file, copy);
    }
    platform::Status moveAside(const fs::path& from, const fs::path& to) override {
        return real_.moveAside(from, to);
    }
    platform::Status remove(const fs::path& path) override { return real_.remove(path); }
    std::vector<std::string> list(const fs::path& folder) const override {
        return real_.list(folder);
    }

    bool refuseWrites = false;

  private:
    platform::Files& real_;
};

// A real store over real files in a temporary data folder, with a fake clock and zone.
class BackupFixture {
  public:
    fs::path folder() const { return temp / "data" / "Orvane"; }
    fs::path file() const { return folder() / "orvane.json"; }
    fs::path backups() const { return folder() / "backups"; }

    // The mode is set by hand because a new file gets its mode from the umask. 0600 matters: a
    // save file of another mode is backed up as a copy instead of a hard link.
    void writeSave(const std::string& bytes) const {
        fs::create_directories(folder());
        writeFile(file(), bytes);
        ::chmod(file().c_str(), 0600);
    }
    void writeSave(const OrvaneState& state) const { writeSave(SaveFile::encode(state).value()); }

    // Call it after the save file is laid out, since a file that is damaged at the start blocks
    // saving. The store works with this fixture's members and must be gone before them, as a local
    // variable of the test body is.
    std::unique_ptr<OrvaneStore> start() {
        StoreServices services{files, clock, timers, notifications, input, applications};
        services.calendars = &calendars;
        return std::make_unique<OrvaneStore>(services);
    }

    // The backups there are, each with the wallet it holds.
    std::vector<std::pair<std::string, std::int64_t>> kept() const {
        std::vector<std::pair<std::string, std::int64_t>> found;
        // The folder is missing until a backup is made, and directory_iterator would throw on it.
        // No folder counts as no backups.
        if (!fs::exists(backups()))
            return found;
        for (const auto& entry : fs::directory_iterator(backups()))
            found.emplace_back(entry.path().filename().string(), centsIn(entry.path()));
        // The order of directory entries is unspecified. The names hold year, month and day in
        // fixed widths, so sorting them gives the order of days in which the cases list their
        // backups.
        std::sort(found.begin(), found.end());
        return found;
    }

    // The order of these members counts: realFiles takes its paths from temp, and files keeps a
    // reference to realFiles.
    testing::TempFolder temp;
    platform::PosixFiles realFiles{(temp / "data").string(), (temp / "home").string()};
    RefusingFiles files{realFiles};
    platform::FakeClock clock;  // 2026-01-01 00:00 UTC
    MovingCalendar calendars;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
};

// One thing that happens to a running store, at a time counted from 2026-01-01 00:00 UTC.
struct Step {
    // save is the one step whose call must return true. refusedSave fails at the disk write and
    // unencodableSave at a NaN in the state, while damageFile overwrites the save file behind the
    // store's back and calls no save.
    enum What { save, refusedSave, unencodableSave, damageFile };
    // Counted in UTC, while the day of a backup is the one in zone: 23.5 is 00:30 on January 2 in
    // Berlin.
    double hour;
    What what = save;
    const char* zone = "Europe/Berlin";
};

struct BackupCase {
    const char* name;
    std::vector<Step> steps;
    // The save file's wallet before step n's save is n + 1 (the file starts with 1 coin); each
    // backup holds the file of the day's first save.
    std::vector<std::pair<std::string, std::int64_t>> backups;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its
// messages.
void PrintTo(const BackupCase& c, std::ostream* out) {
    *out << c.name;
}

class DailyBackupTest : public ::testing::TestWithParam<BackupCase>, public BackupFixture {};

// Replays a case's steps on one store. next is the wallet to save and goes up only after a save
// that worked, so a readable file holds next - 1: after three good saves next is 5 and the file
// holds 4.
TEST_P(DailyBackupTest, KeepsTheFileOfEachDaysFirstSave) {
    writeSave(withCents(1));
    auto store = start();
    ASSERT_FALSE(store->saveBlocked());
    std::int64_t next = 2;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("hour " + std::to_string(step.hour));
        // 788'918'400 seconds are 9131 days, the distance from 2001-01-01 to 2026-01-01, so
        // wallClock counts from the start of 2001 and not from the Unix epoch.
        clock.wallClock = 788'918'400.0 + step.hour * 3600;
        calendars.zone = step.zone;
        files.refuseWrites = step.what == Step::refusedSave;
        OrvaneState changed = store->state().get();
        changed.cents = next;
        // JSON has no form for NaN, so this save fails because of the state itself, with the disk
        // accepting writes.
        if (step.what == Step::unencodableSave)
            changed.activeSeconds = std::numeric_limits<double>::quiet_NaN();
        // The running store still has its good state in memory. Its next save must succeed and
        // replace the broken file without making a backup of it. next stays as it is, since
        // nothing was saved.
        if (step.what == Step::damageFile) {
            writeSave("{\"goals\": [");
            continue;
        }
        const bool saved = store->save(changed);
        EXPECT_EQ(saved, step.what == Step::save) << store->error().get();
        if (saved)
            ++next;
    }
    EXPECT_EQ(kept(), GetParam().backups);
}

using Kept = std::vector<std::pair<std::string, std::int64_t>>;

// In OnlyTheFirstSaveOfADay, hours 0, 1 and 22 are January 1 in Berlin, 23.5 and 24 are January 2,
// and 47 is midnight of January 3. The fourth save finds 4 in the file and the sixth finds 6,
// hence those backups. SevenKept makes ten and loses the three oldest. In NoneWhenTheWriteFails
// the file still holds 1 at hour 25, because the three saves before it failed.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyBackupTest,
    ::testing::Values(
        BackupCase{"OnlyTheFirstSaveOfADay",
                   {{0}, {1}, {22}, {23.5}, {24}, {47}},
                   Kept{{"orvane-2026-01-01.json", 1},
                        {"orvane-2026-01-02.json", 4},
                        {"orvane-2026-01-03.json", 6}}},
        BackupCase{"SevenKept",
                   {{0}, {24}, {48}, {72}, {96}, {120}, {144}, {168}, {192}, {216}},
                   Kept{{"orvane-2026-01-04.json", 4},
                        {"orvane-2026-01-05.json", 5},
                        {"orvane-2026-01-06.json", 6},
                        {"orvane-2026-01-07.json", 7},
                        {"orvane-2026-01-08.json", 8},
                        {"orvane-2026-01-09.json", 9},
                        {"orvane-2026-01-10.json", 10}}},
        // 22:00 UTC is 23:00 on January 1 in Berlin, 07:00 on January 2 in Tokyo and 17:00 on
        // January 1 in New York: back to a day that has its backup already.
        BackupCase{"AcrossAChangeOfZone",
                   {{22},
                    {22.5, Step::save, "Asia/Tokyo"},
                    {23, Step::save, "America/New_York"},
                    {23.5, Step::save, "America/New_York"},
                    {30, Step::save, "America/New_York"}},
                   Kept{{"orvane-2026-01-01.json", 1}, {"orvane-2026-01-02.json", 2}}},
        BackupCase{"NoneOfAnUnreadableFile",
                   {{0}, {24, Step::damageFile}, {25}, {48}},
                   Kept{{"orvane-2026-01-01.json", 1}, {"orvane-2026-01-03.json", 3}}},
        BackupCase{
            "NoneWhenTheWriteFails",
            {{0, Step::refusedSave}, {1, Step::unencodableSave}, {24, Step::refusedSave}, {25}},
            Kept{{"orvane-2026-01-02.json", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

class BackupFileTest : public ::testing::Test, public BackupFixture {};

// The inode is noted before the store starts and must turn up again under the backup's name. That
// works because an atomic write puts a new file in place: writing into the old inode would change
// the backup along with the save file.
TEST_F(BackupFileTest, ABackupIsASecondNameOfTheReplacedFileWithPrivateModes) {
    writeSave(withCents(1));
    struct stat before {};
    ASSERT_EQ(::stat(file().c_str(), &before), 0);
    auto store = start();
    ASSERT_TRUE(store->save(withCents(2)));

    const fs::path backup = backups() / "orvane-2026-01-01.json";
    struct stat kept {};
    ASSERT_EQ(::stat(backup.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino) << "a hard link costs no copy";
    EXPECT_EQ(modeOf(backup), 0600);
    EXPECT_EQ(modeOf(backups()), 0700);
    EXPECT_EQ(centsIn(file()), 2);
}

// A hard link shares the mode of its inode, so a private backup linked to a 0644 file would need a
// chmod that also changes the original. A copy can have 0600 of its own.
TEST_F(BackupFileTest, AFileOfAnotherModeIsCopiedAndLeftAsItWas) {
    writeSave(withCents(1));
    ::chmod(file().c_str(), 0644);
    const std::string bytes = readFile(file());
    auto store = start();
    ASSERT_TRUE(store->save(withCents(2)));

    const fs::path backup = backups() / "orvane-2026-01-01.json";
    EXPECT_EQ(readFile(backup), bytes);
    EXPECT_EQ(modeOf(backup), 0600);
    EXPECT_EQ(fs::hard_link_count(backup), 1u);
}

TEST(BackupDateTest, ReadsOnlyRealDaysInTheFileNamesForm) {
    EXPECT_EQ(BackupDate::parse("2026-12-20"), (BackupDate{2026, 12, 20}));
    EXPECT_EQ(BackupDate::parse("2024-02-29"), (BackupDate{2024, 2, 29}));
    // The wrong dates cover a leap day in a common year, a month and a day out of range, a missing
    // zero, missing dashes, a trailing letter, a sign that a number parser might accept, and no
    // text.
    for (const char* wrong : {"2026-02-29", "2026-13-01", "2026-12-32", "2026-1-01", "20261220",
                              "2026-12-2x", "+026-12-20", ""}) {
        EXPECT_FALSE(BackupDate::parse(wrong)) << wrong;
    }
    EXPECT_EQ(BackupDate::fromDayNumber(0).text(), "1970-01-01");
    // Day 0 is 1970-01-01. The 56 years up to 2026 have 56 * 365 = 20440 days plus 14 leap days,
    // which makes 20454.
    EXPECT_EQ(BackupDate::fromDayNumber(20454).text(), "2026-01-01");
    EXPECT_EQ(BackupDate::fromDayNumber(-1).text(), "1969-12-31");
}

// A store that found its save file damaged, with backups to come back to.
class RestoreTest : public ::testing::Test, public BackupFixture {
  protected:
    // The newest backup, of December 31, is cut off and cannot be decoded, so a restore has to
    // pass over it to the 30th. The different wallets, 100 and 4200, tell which backup was used.
    void SetUp() override {
        fs::create_directories(backups());
        OrvaneState older = withCents(4200);
        older.names["mouse"] = "Pip";
        writeFile(backups() / "orvane-2025-12-29.json", SaveFile::encode(withCents(100)).value());
        writeFile(backups() / "orvane-2025-12-30.json", SaveFile::encode(older).value());
        writeFile(backups() / "orvane-2025-12-31.json", "{\"goals\": ");
        writeSave(damaged);
        // The half second must not show in the name of the damaged file, which ends in 100807, the
        // local time in whole seconds.
        clock.wallClock = 788'918'400.0 + 9 * 3600 + 8 * 60 + 7.5;  // 10:08:07 in Berlin
    }

    const std::string damaged = "{\"goals\": [], \"cents\": 12, tru";
};

TEST_F(RestoreTest, PutsTheNewestReadableBackupInPlaceAndLeavesBlockedMode) {
    auto store = start();
    ASSERT_TRUE(store->saveBlocked());
    ASSERT_TRUE(store->restorableBackup());
    EXPECT_EQ(*store->restorableBackup(), (BackupDate{2025, 12, 30}));
    // A blocked store runs no timer. The count of 1 after the restore shows that the work of a
    // normal start was made up for.
    EXPECT_EQ(timers.runningCount(), 0u);

    int stateChanges = 0;
    const auto watch = store->state().subscribe([&](const OrvaneState&) { ++stateChanges; });
    ASSERT_TRUE(store->restoreBackup()) << store->error().get();

    EXPECT_FALSE(store->saveBlocked());
    EXPECT_FALSE(store->restorableBackup());
    EXPECT_EQ(store->error().get(), "");
    EXPECT_EQ(store->readProblem(), "");
    EXPECT_EQ(store->state().get().cents, 4200);
    // The name shows that the whole state came back from the backup and not just the wallet.
    EXPECT_EQ(store->state().get().names.at("mouse"), "Pip");
    EXPECT_GE(stateChanges, 1);
    EXPECT_EQ(readFile(folder() / "orvane.damaged-20260101-100807.json"), damaged)
        << "the damaged file is kept byte for byte";
    EXPECT_EQ(centsIn(file()), 4200);
    EXPECT_EQ(centsIn(backups() / "orvane-2025-12-30.json"), 4200) << "the backup stays";
    EXPECT_EQ(timers.runningCount(), 1u) << "the store runs as after a normal start";
    EXPECT_EQ(notifications.permissionRequests, 1);

    // Clearing the blocked flag is not enough: a later save has to reach the file as well.
    OrvaneState changed = store->state().get();
    changed.cents = 4300;
    ASSERT_TRUE(store->save(changed));
    EXPECT_EQ(centsIn(file()), 4300);
}

// The clock stands still, so the restore wants the very name that is already taken. It must fail
// with both files unchanged and the store still blocked.
TEST_F(RestoreTest, NeverReplacesAnEarlierDamagedFile) {
    const fs::path earlier = folder() / "orvane.damaged-20260101-100807.json";
    writeFile(earlier, "earlier");
    auto store = start();
    ASSERT_FALSE(store->restoreBackup());
    EXPECT_TRUE(store->error().get().starts_with(OrvaneStore::restoreFailurePrefix))
        << store->error().get();
    EXPECT_TRUE(store->saveBlocked());
    EXPECT_EQ(readFile(earlier), "earlier");
    EXPECT_EQ(readFile(file()), damaged);
}

TEST_F(RestoreTest, AFailedWritePutsTheDamagedFileBack) {
    auto store = start();
    // Set after the start, so it hits the restore. Moving files still works, so the damaged file
    // can already be aside when the write fails; it has to be back under its own name, with
    // nothing left under the other.
    files.refuseWrites = true;
    ASSERT_FALSE(store->restoreBackup());
    EXPECT_NE(store->error().get().find("the disk is full"), std::string::npos)
        << store->error().get();
    EXPECT_TRUE(store->saveBlocked());
    EXPECT_EQ(readFile(file()), damaged);
    EXPECT_FALSE(fs::exists(folder() / "orvane.damaged-20260101-100807.json"));
}

// What remains is the backup of December 31, which cannot be decoded. A file in the folder is not
// enough to offer a restore.
TEST_F(RestoreTest, WithoutAReadableBackupThereIsNothingToRestore) {
    fs::remove(backups() / "orvane-2025-12-29.json");
    fs::remove(backups() / "orvane-2025-12-30.json");
    auto store = start();
    EXPECT_TRUE(store->saveBlocked());
    EXPECT_FALSE(store->restorableBackup());
    EXPECT_FALSE(store->restoreBackup());
    EXPECT_EQ(readFile(file()), damaged);
}

}  // namespace
}  // namespace orvane
