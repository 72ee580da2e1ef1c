// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/backup_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/save_file.h"
#include "platform/fake/fake_session_lock.h"
#include "platform/fake/fakes.h"
#include "platform/posix/posix_files.h"
#include "tests/posix/temp_folder.h"

namespace orvane {
namespace {

using testing::readFile;
using testing::writeFile;

namespace fs = std::filesystem;

// Follows the two backup options from the command line down to the files they change. The parsing
// test turns argument lists into an optional BackupCommand. The fixture runs such commands over
// real files in a temporary folder, with a fake clock and lock, and the tests read the outcome
// from the exit status, the two string streams and the folder itself. SetUp leaves a damaged save
// file beside one readable and one unreadable backup, and the listing, restore and refusal tests
// all start from that state.
TEST(BackupCommandLineTest, TakesTheTwoBackupOptions) {
    constexpr platform::CommandOption options[] = {listBackupsOption, restoreBackupOption};
    const auto parse = [&](std::vector<const char*> args) {
        args.insert(args.begin(), "orvane");
        return backupCommand(
            platform::parseCommandLine(options, static_cast<int>(args.size()), args.data()));
    };
    EXPECT_EQ(parse({"--list-backups"})->kind, BackupCommand::Kind::list);
    EXPECT_EQ(parse({"--restore-backup", "2026-12-20"})->date, "2026-12-20");
    EXPECT_EQ(parse({"--restore-backup=2026-12-20"})->date, "2026-12-20");
    EXPECT_FALSE(parse({}));
    EXPECT_FALSE(parse({"--restore-backup"}));
}

// The command over real files in a temporary data folder.
class BackupCommandTest : public ::testing::Test {
  protected:
    fs::path folder() const { return temp / "data" / "Orvane"; }
    fs::path file() const { return folder() / "orvane.json"; }
    fs::path backups() const { return folder() / "backups"; }

    void SetUp() override {
        fs::create_directories(backups());
        OrvaneState kept;
        // An unusual amount, so that a restored file can be told by its decoded value.
        kept.cents = 777;
        writeFile(backups() / "orvane-2026-12-19.json", SaveFile::encode(kept).value());
        // Cut off after the first key: the newer backup is the one that cannot be decoded.
        writeFile(backups() / "orvane-2026-12-20.json", "{\"goals\"");
        writeFile(file(), damaged);
        // 788'918'400 is 9131 days of 86'400 seconds, so the clock counts from 2001-01-01 UTC. The
        // time of day comes back as 030405 in the name of the file set aside.
        clock.wallClock = 788'918'400.0 + 3 * 3600 + 4 * 60 + 5;  // 2026-01-01 03:04:05 UTC
    }

    int run(BackupCommand command) {
        return runBackupCommand(command, files, clock, calendars, lock, out, err);
    }

    const std::string damaged = "{\"goals\": [], \"cents\": oops";
    // Must stay above files, whose initializer reads this path; members are built in the order
    // they are declared.
    testing::TempFolder temp;
    platform::PosixFiles files{(temp / "data").string(), (temp / "home").string()};
    platform::FakeClock clock;
    PinnedCalendar calendars{"UTC"};
    platform::FakeSessionLock lock;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(BackupCommandTest, ListsTheBackupsNewestFirstAndSaysWhichCannotBeRead) {
    EXPECT_EQ(run({BackupCommand::Kind::list, {}}), 0);
    const std::string text = out.str();
    const auto newest = text.find("2026-12-20  " + (backups() / "orvane-2026-12-20.json").string());
    const auto older = text.find("2026-12-19  " + (backups() / "orvane-2026-12-19.json").string());
    ASSERT_NE(newest, std::string::npos) << text;
    ASSERT_NE(older, std::string::npos) << text;
    EXPECT_LT(newest, older);
    EXPECT_NE(text.find("(cannot be read: "), std::string::npos) << text;
    // Searching from the older entry onwards shows that the note found above stands before it, so
    // the readable backup is not marked.
    EXPECT_EQ(text.find("cannot be read", older), std::string::npos) << text;
    EXPECT_FALSE(lock.held) << "listing writes nothing and needs no lock";
}

TEST_F(BackupCommandTest, RestoresAndKeepsTheReplacedFile) {
    EXPECT_EQ(run({BackupCommand::Kind::restore, "2026-12-19"}), 0) << err.str();
    const fs::path aside = folder() / "orvane.damaged-20260101-030405.json";
    EXPECT_EQ(readFile(aside), damaged);
    EXPECT_EQ(SaveFile::decode(readFile(file())).value().cents, 777);
    EXPECT_NE(out.str().find(aside.string()), std::string::npos) << out.str();
    EXPECT_TRUE(lock.held);
}

// One refused restore: running is passed to the fake lock as held elsewhere, and says is a part of
// the expected error text. A date that is not a day gives status 2, the other refusals 1.
struct Refusal {
    const char* name;
    const char* date;
    bool running;
    int status;
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class BackupCommandRefusalTest : public BackupCommandTest,
                                 public ::testing::WithParamInterface<Refusal> {};

TEST_P(BackupCommandRefusalTest, ChangesNothing) {
    lock.heldElsewhere = GetParam().running;
    EXPECT_EQ(run({BackupCommand::Kind::restore, GetParam().date}), GetParam().status);
    EXPECT_NE(err.str().find(GetParam().says), std::string::npos) << err.str();
    EXPECT_EQ(readFile(file()), damaged);
    // A half-written or set-aside file left by a refused restore would raise the count above 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), {}), 2) << "the file and backups/";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, BackupCommandRefusalTest,
    ::testing::Values(Refusal{"NoDay", "2026-02-30", false, 2, "is not a day"},
                      Refusal{"WhileOrvaneRuns", "2026-12-19", true, 1, "Orvane is running"},
                      Refusal{"AnUnreadableBackup", "2026-12-20", false, 1, "cannot be read"},
                      Refusal{"NoSuchBackup", "2026-12-01", false, 1, "no such file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
