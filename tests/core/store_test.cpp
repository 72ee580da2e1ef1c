// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <limits>

#include "core/save_file.h"
#include "platform/fake/fakes.h"
#include "platform/posix/posix_files.h"
#include "tests/posix/temp_folder.h"

namespace orvane {
namespace {

using testing::readFile;
using testing::writeFile;

// A store over real files in a temporary data folder and fakes for everything else.
class StoreTest : public ::testing::Test {
  public:
    // PosixFiles below gets temp / "data" as its data root, so this is where the store is expected
    // to put its own folder. FirstStartUsesTheDefaultsAndWritesNothing ties the two together by
    // comparing saveFilePath() with file().
    std::filesystem::path folder() const { return temp / "data" / "Orvane"; }
    std::filesystem::path file() const { return folder() / "orvane.json"; }

    // Takes raw bytes so that tests can also plant files that do not decode. The folder has to be
    // created first, because a fresh temporary folder holds no data folder yet.
    void writeSave(const std::string& bytes) const {
        std::filesystem::create_directories(folder());
        writeFile(file(), bytes);
    }
    // The encoding result is unwrapped without a check, so the state must be one that JSON can
    // express.
    void writeSave(const OrvaneState& state) const { writeSave(SaveFile::encode(state).value()); }

    // The store reads the save file while it is being constructed, so a test must put its file in
    // place before calling this. Calling it again gives a new store over the same fakes, whose
    // counters carry on.
    std::unique_ptr<OrvaneStore> start() {
        return std::make_unique<OrvaneStore>(
            StoreServices{files, clock, timers, notifications, input, applications});
    }

    // Has to stay above files, which is built from its paths: members are initialised in the order
    // of declaration.
    testing::TempFolder temp;
    platform::PosixFiles files{(temp / "data").string(), (temp / "home").string()};
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
};

// The other fields keep their defaults, so a difference seen after a save or a repair can only
// come from the wallet.
OrvaneState withCents(std::int64_t cents) {
    OrvaneState state;
    state.cents = cents;
    return state;
}

// A file that does not exist is no error: the store starts from a default state, asks for
// notification permission and runs one timer at 5 second intervals. The folder is not created
// until something is saved.
TEST_F(StoreTest, FirstStartUsesTheDefaultsAndWritesNothing) {
    const auto store = start();
    EXPECT_EQ(store->state().get(), OrvaneState{});
    EXPECT_EQ(store->error().get(), "");
    EXPECT_EQ(store->saveFilePath(), file());
    EXPECT_FALSE(std::filesystem::exists(temp / "data" / "Orvane"));
    EXPECT_EQ(notifications.permissionRequests, 1);
    EXPECT_EQ(store->now().get(), clock.wallClock);
    ASSERT_EQ(timers.runningCount(), 1u);
    EXPECT_EQ(timers.interval(), 5.0);
}

TEST_F(StoreTest, FirstSaveCreatesTheFolderAndTheFile) {
    const auto store = start();
    OrvaneState changed = store->state().get();
    changed.equipped = "cat";
    EXPECT_TRUE(store->save(changed));
    // The folder and the file must be open to their owner alone, whatever the umask of the test
    // run.
    EXPECT_EQ(testing::modeOf(folder()), 0700);
    EXPECT_EQ(testing::modeOf(file()), 0600);
    EXPECT_EQ(SaveFile::decode(readFile(file())).value(), changed);
}

TEST_F(StoreTest, LoadsTheSavedState) {
    OrvaneState saved;
    saved.cents = 1234;
    saved.edge = "Left";
    saved.iconSize = 40;
    writeSave(saved);
    const auto store = start();
    EXPECT_EQ(store->state().get(), saved);
    EXPECT_FALSE(store->saveBlocked());
}

// One kind of save file that exists but cannot be loaded. The make function gets the fixture, so
// it can use writeSave() and folder() to prepare the disk before a store is started.
struct UnreadableCase {
    const char* name;
    std::function<void(const StoreTest&)> make;
    const char* problem;  // the end of what the reader found, as readProblem() gives it
};

class UnreadableSaveTest : public StoreTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSaveTest, BlocksEverySaveAndLeavesTheFileAlone) {
    GetParam().make(*this);
    // In the FolderInItsPlace case the path is a directory, which has no bytes to read, so the
    // comparison with the earlier contents is left out for it.
    const bool isFile = std::filesystem::is_regular_file(file());
    const std::string before = isFile ? readFile(file()) : "";

    const auto store = start();
    EXPECT_TRUE(store->saveBlocked());
    EXPECT_EQ(store->error().get(), OrvaneStore::readFailure);
    // Only the end is compared, since a problem can start with a path inside the temporary folder,
    // which differs from run to run.
    EXPECT_TRUE(store->readProblem().ends_with(GetParam().problem)) << store->readProblem();
    EXPECT_EQ(store->state().get(), OrvaneState{});
    // A blocked store gets no further than the failed read: it neither asks for permission nor
    // starts its timer.
    EXPECT_EQ(notifications.permissionRequests, 0);
    EXPECT_EQ(timers.runningCount(), 0u);

    // Whatever operations try, nothing reaches the file and the state stays as it was.
    int stateChanges = 0;
    // The subscription lasts only as long as the returned object, so it has to be kept in a
    // variable although nothing reads it.
    const auto watch = store->state().subscribe([&](const OrvaneState&) { ++stateChanges; });
    // Two unlike changes, a purchase and a pinned application, show that the refusal does not
    // depend on what was changed.
    OrvaneState bought = store->state().get();
    bought.owned.insert("cat");
    OrvaneState pinned = store->state().get();
    pinned.pinned = std::vector<std::string>{"/usr/share/applications/xterm.desktop"};
    EXPECT_FALSE(store->save(bought));
    EXPECT_FALSE(store->save(pinned));
    EXPECT_EQ(stateChanges, 0);
    EXPECT_EQ(store->state().get(), OrvaneState{});
    EXPECT_EQ(store->error().get(), OrvaneStore::readFailure);
    if (isFile) {
        EXPECT_EQ(readFile(file()), before);
    }

    // No tick runs while blocked: now keeps its creation value.
    const Instant created = store->now().get();
    // The clock moves first so that a tick would be visible: if a timer were still running, now
    // would jump by 60 seconds.
    clock.advance(60);
    timers.fireAll();
    EXPECT_EQ(store->now().get(), created);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSaveTest,
    ::testing::Values(
        UnreadableCase{"InvalidJson", [](const StoreTest& t) { t.writeSave("{\"goals\": ["); },
                       "the file is not valid JSON: The JSON document has an improper structure: "
                       "missing or superfluous commas, braces, missing keys, etc."},
        UnreadableCase{"EmptyFile", [](const StoreTest& t) { t.writeSave(""); },
                       "the file is empty"},
        UnreadableCase{"MissingRequiredKey",
                       [](const StoreTest& t) {
                           // Valid JSON with the edge key left out, so the reader gets past the
                           // parsing and fails on that key by name.
                           t.writeSave(R"({"goals":[],"history":[],"groups":[],"cents":0,)"
                                       R"("activeSeconds":0,"owned":["mouse"],"equipped":"mouse",)"
                                       R"("names":{},"snacks":{},"showBattery":true})");
                       },
                       "edge is missing"},
        UnreadableCase{"ADueInstantAsText",
                       [](const StoreTest& t) {
                           // Starts from a valid encoding so that the due value is the only thing
                           // wrong. The 12 is the length of "history":[] with its quotes, which
                           // relies on the encoder writing no spaces there. If the text were not
                           // found, replace() would throw for the position npos instead of letting
                           // the case pass unnoticed.
                           std::string text = SaveFile::encode(OrvaneState{}).value();
                           text.replace(text.find(R"("history":[])"), 12,
                                        R"("history":[{"id":"a","goalID":)"
                                        R"("5A0C3D2E-8F1B-4A6C-9D7E-112233445566","title":"x",)"
                                        R"("due":"soon","notified":false,"claimed":false}])");
                           t.writeSave(text);
                       },
                       "history: entry 0: due: the value is not a number"},
        UnreadableCase{"FolderInItsPlace",
                       [](const StoreTest& t) {
                           // Makes a directory with the name of the save file, so something exists
                           // at the path but it is not a readable file.
                           std::filesystem::create_directories(t.folder() / "orvane.json");
                       },
                       "/Orvane/orvane.json: a folder is in the way"}),
    [](const auto& info) { return std::string(info.param.name); });

// The wallet is clamped to the range 0 to 999'900 while loading, and the result is written back at
// once: 1'000'000 becomes 999'900 and -5 becomes 0, in memory and on disk. Each round overwrites
// the file and starts a new store, after the one of the round before is gone.
TEST_F(StoreTest, RepairsAWalletOutsideTheLimitsAndSavesIt) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {1'000'000, 999'900}, {-5, 0}, {std::numeric_limits<std::int64_t>::max(), 999'900}};
    for (const auto& [stored, repaired] : cases) {
        writeSave(withCents(stored));
        const auto store = start();
        EXPECT_EQ(store->state()->cents, repaired) << stored;
        EXPECT_EQ(SaveFile::decode(readFile(file())).value().cents, repaired) << stored;
    }
}

// 180 active seconds are worth one coin, so -180 stands for exactly one coin of debt. The wallet
// of 700 must come through unchanged, which shows that the negative time is reset to zero and not
// charged against it.
TEST_F(StoreTest, RepairsNegativeActiveTimeAndSavesIt) {
    for (const double stored : {-0.5, -180.0, -1e300}) {
        OrvaneState state = withCents(700);
        state.activeSeconds = stored;
        writeSave(state);
        const auto store = start();
        EXPECT_EQ(store->state()->activeSeconds, 0.0) << stored;
        EXPECT_EQ(store->state()->cents, 700) << stored;
        EXPECT_EQ(SaveFile::decode(readFile(file())).value().activeSeconds, 0.0) << stored;
    }
}

TEST_F(StoreTest, AWalletWithinTheLimitsIsNotRewritten) {
    writeSave(withCents(500));
    // Gives the file an artificial time stamp. Any write during the start would replace it with
    // the current time, even a write of the same bytes, which a comparison of contents would not
    // notice.
    std::filesystem::last_write_time(file(), std::filesystem::file_time_type{});
    const auto store = start();
    EXPECT_EQ(std::filesystem::last_write_time(file()), std::filesystem::file_time_type{});
}

// Observers must not see the value before clamping: the one entry in seen is 999'900, with no
// 5'000'000 ahead of it.
TEST_F(StoreTest, SaveClampsTheWalletAndNotifiesOnce) {
    const auto store = start();
    std::vector<std::int64_t> seen;
    const auto watch =
        store->state().subscribe([&](const OrvaneState& s) { seen.push_back(s.cents); });
    EXPECT_TRUE(store->save(withCents(5'000'000)));
    EXPECT_EQ(seen, std::vector<std::int64_t>{999'900});
    EXPECT_EQ(SaveFile::decode(readFile(file())).value().cents, 999'900);
}

// With a plain file where the folder belongs, the start still does not block the store. The save
// gets as far as creating the folder, as its message shows, and then fails without touching that
// file or the state.
TEST_F(StoreTest, AFileInTheWayOfTheFolderFailsTheSave) {
    std::filesystem::create_directories(temp / "data");
    writeFile(temp / "data" / "Orvane", "not a folder");
    const auto store = start();
    int stateChanges = 0;
    const auto watch = store->state().subscribe([&](const OrvaneState&) { ++stateChanges; });

    EXPECT_FALSE(store->save(withCents(700)));
    EXPECT_EQ(store->error().get(), "Could not save: cannot create folder " + folder().string() +
                                        ": a file is in the way");
    EXPECT_EQ(store->state().get(), OrvaneState{});
    EXPECT_EQ(stateChanges, 0);
    EXPECT_EQ(readFile(temp / "data" / "Orvane"), "not a folder");
}

TEST_F(StoreTest, AWriteTheFileSystemRefusesKeepsTheOldFileAndState) {
    writeSave(withCents(300));
    const std::string before = readFile(file());
    const auto store = start();

    OrvaneState bigger = store->state().get();
    // Adds more than 2000 characters of names, far beyond the 16 spare bytes that the limit below
    // leaves, so the new file cannot be written in full.
    for (int i = 0; i < 50; ++i)
        bigger.names["pet" + std::to_string(i)] = std::string(40, 'x');

    // Root can exceed permissions but not the file-size limit of its own process.
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise it again afterwards.
    rlimit small = original;
    small.rlim_cur = before.size() + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = store->save(bigger);
    // Restored before the result is checked: the limit holds for the whole process, so a check
    // that returned early would leave it in force for the tests that follow.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &original), 0);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(store->error().get().starts_with("Could not save: ")) << store->error().get();
    EXPECT_NE(store->error().get().find(folder().string()), std::string::npos)
        << store->error().get();
    EXPECT_EQ(store->state()->cents, 300);
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 1)
        << "the temporary file must be gone";
}

// JSON has no form for NaN or infinity, so the save fails in the encoding and the old file stays
// byte for byte. The second round copies the state again, which works because the first failure
// did not leave the bad number in it.
TEST_F(StoreTest, AStateJsonCannotExpressFailsTheSave) {
    writeSave(withCents(300));
    const std::string before = readFile(file());
    const auto store = start();
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        OrvaneState broken = store->state().get();
        broken.activeSeconds = bad;
        EXPECT_FALSE(store->save(broken));
        EXPECT_TRUE(store->error().get().starts_with("Could not save: "));
        EXPECT_EQ(store->state()->activeSeconds, 0);
        EXPECT_EQ(readFile(file()), before);
    }
}

TEST_F(StoreTest, ASuccessfulSaveKeepsTheEarlierFailureText) {
    const auto store = start();
    OrvaneState broken = store->state().get();
    broken.barOpacity = std::nan("");
    ASSERT_FALSE(store->save(broken));
    const std::string failure = store->error().get();
    ASSERT_TRUE(failure.starts_with("Could not save: "));

    EXPECT_TRUE(store->save(withCents(100)));
    // A good save does not clear the error. The text stays until something else replaces it, so it
    // says nothing about the latest save.
    EXPECT_EQ(store->error().get(), failure);
    EXPECT_EQ(store->state()->cents, 100);
}

TEST_F(StoreTest, TheTimerStopsWithTheStore) {
    auto store = start();
    ASSERT_EQ(timers.runningCount(), 1u);
    // Destroying the store has to end its timer, since a callback that fired later would call into
    // an object that is gone.
    store.reset();
    EXPECT_EQ(timers.runningCount(), 0u);
    timers.fireAll();  // nothing left to call
}

}  // namespace
}  // namespace orvane
