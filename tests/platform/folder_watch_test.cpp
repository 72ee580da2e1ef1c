// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/posix/temp_folder.h"

namespace orvane::platform {
namespace {

namespace fs = std::filesystem;
using orvane::testing::TempFolder;

// Watched: "apps" (exists, with one.desktop in it) and "deep/er/apps" (nothing of it exists).
struct Change {
    // Becomes the last part of the test's name through the generator that closes the suite below,
    // so it must be unique and hold only letters, digits and underscores.
    std::string name;
    // Makes the change inside the scratch folder, between the two looks at quiet().
    std::function<void(const TempFolder&)> make;
    // True when quiet() must turn false after the change, false when the change must pass
    // unnoticed.
    bool reported;
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

// Each case starts with both folders freshly watched, so the single change it makes is the only
// thing that can end the quiet.
class FolderWatchChanges : public ::testing::TestWithParam<Change> {
  protected:
    void SetUp() override {
        scratch.write("apps/one.desktop", "[Desktop Entry]\n");
        watch.watch({scratch / "apps", scratch / "deep/er/apps"});
    }

    // Declared before the watch, so it is destroyed after it and the watched paths outlive the
    // watching.
    TempFolder scratch;
    FolderWatch watch;
};

TEST_P(FolderWatchChanges, AreReportedWhereTheyCanChangeTheFolders) {
    // Without a quiet start the check after the change would prove nothing, since quiet() could be
    // false for another reason.
    ASSERT_TRUE(watch.quiet());
    GetParam().make(scratch);
    EXPECT_EQ(!watch.quiet(), GetParam().reported);
    // Looked at again, everything counts from here.
    watch.watch({scratch / "apps", scratch / "deep/er/apps"});
    // Holds for the reported cases too: watching again takes the folders as they now are, even
    // when "apps" is gone or is a different folder.
    EXPECT_TRUE(watch.quiet());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderWatchChanges,
    ::testing::Values(
        Change{"nothing", [](const TempFolder&) {}, false},
        Change{"aFileAdded", [](const TempFolder& t) { t.write("apps/two.desktop", "x"); }, true},
        Change{"aFileReplaced",
               [](const TempFolder& t) {
                   // The new content is written under a second name and then renamed over the old
                   // one, so one.desktop is never missing or half written.
                   fs::rename(t.write("apps/one.desktop.new", "x"), t / "apps/one.desktop");
               },
               true},
        Change{"aFileEditedInPlace",
               [](const TempFolder& t) { orvane::testing::writeFile(t / "apps/one.desktop", "y"); },
               true},
        Change{"aFileRemoved", [](const TempFolder& t) { fs::remove(t / "apps/one.desktop"); },
               true},
        Change{"theFolderRemoved", [](const TempFolder& t) { fs::remove_all(t / "apps"); }, true},
        Change{"theFolderReplaced",
               [](const TempFolder& t) {
                   // The path "apps" ends up leading to another, empty folder, so a watch that
                   // held on to the old folder alone would have lost its subject.
                   fs::create_directories(t / "apps.new");
                   fs::remove_all(t / "apps");
                   fs::rename(t / "apps.new", t / "apps");
               },
               true},
        Change{"theFirstStepOfAMissingFolderMade",
               [](const TempFolder& t) { fs::create_directories(t / "deep"); }, true},
        Change{"aSiblingOfTheFolderMade",
               [](const TempFolder& t) { fs::create_directories(t / "other"); }, false},
        Change{"aFileBesideTheFolder", [](const TempFolder& t) { t.write("notes.txt", "x"); },
               false}),
    [](const auto& info) { return info.param.name; });

// A folder several steps from existing is followed down one step per look.
TEST(FolderWatch, FollowsAMissingFolderDownAsItsParentsAppear) {
    TempFolder scratch;
    FolderWatch watch;
    const fs::path apps = scratch / "deep/er/apps";
    watch.watch({apps});
    EXPECT_TRUE(watch.quiet());
    // Only the first missing step appears, two levels above the folder asked for, and that is
    // already a change to report.
    fs::create_directories(scratch / "deep");
    EXPECT_FALSE(watch.quiet());
    // Each step is followed by a new call to watch(), so that the next report can only come from
    // the next step: here from "deep/er", as "deep" is already taken into account.
    watch.watch({apps});
    fs::create_directories(scratch / "deep/er");
    EXPECT_FALSE(watch.quiet());
    watch.watch({apps});
    fs::create_directories(apps);
    EXPECT_FALSE(watch.quiet());
    watch.watch({apps});
    // By now the folder itself exists, so a file written into it counts, as it does for a folder
    // that was there from the beginning.
    scratch.write("deep/er/apps/one.desktop", "x");
    EXPECT_FALSE(watch.quiet());
}

// Handed over (the entries read ahead on a thread of their own), it goes on watching.
TEST(FolderWatch, KeepsWatchingWhenMoved) {
    TempFolder scratch;
    std::filesystem::create_directories(scratch / "apps");
    FolderWatch first;
    first.watch({scratch / "apps"});
    FolderWatch taken(std::move(first));
    // The instance moved from has no watch left and answers as one that never watched: not quiet.
    EXPECT_FALSE(first.quiet());
    // The move itself must not look like a change, and the write below must then reach the new
    // owner.
    EXPECT_TRUE(taken.quiet());
    scratch.write("apps/one.desktop", "x");
    EXPECT_FALSE(taken.quiet());
}

// A caller that skips its look while quiet() holds can therefore not skip the very first one.
TEST(FolderWatch, IsNeverQuietBeforeItWatches) {
    FolderWatch watch;
    EXPECT_FALSE(watch.quiet());
}

}  // namespace
}  // namespace orvane::platform
