// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/fake_files.h"

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

// The store's tests lean on the fake behaving like real files where it matters.
TEST(FakeFiles, WritesNeedTheirFolderAndAFileBlocksAFolder) {
    FakeFiles files;
    const auto folder = files.home / "Orvane";
    const auto save = folder / "orvane.json";
    // The folder does not exist yet, so the write is refused.
    EXPECT_FALSE(files.writeAtomically(save, "{}"));
    ASSERT_TRUE(files.createFolders(folder));
    ASSERT_TRUE(files.writeAtomically(save, "{}"));
    EXPECT_TRUE(files.exists(save));
    EXPECT_EQ(files.readAll(save).value(), "{}");
    EXPECT_EQ(files.list(folder), std::vector<std::string>{"orvane.json"});
    // The refused write counts as well as the one that worked: the counter holds attempts, not
    // successes.
    EXPECT_EQ(files.writes, 2);

    FakeFiles blocked;
    // Puts the file straight into the fake's map, where the folder should go.
    blocked.files[blocked.home / "Orvane"] = "";
    const auto created = blocked.createFolders(blocked.home / "Orvane");
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().description,
              "cannot create folder /home/tester/.local/share/Orvane: a file is in the way");
}

TEST(FakeFiles, FailsOnceOrEveryTimeWithTheGivenDescription) {
    FakeFiles files;
    // Without this folder the later write of "b" would fail for a reason the test does not mean.
    ASSERT_TRUE(files.createFolders(files.home));
    const auto save = files.home / "orvane.json";

    // The first write uses this failure up, so the second one succeeds with no reset in between.
    files.writeFailure = FakeFiles::once("the disk is full");
    const auto first = files.writeAtomically(save, "a");
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().description, "the disk is full");
    EXPECT_FALSE(files.exists(save));
    EXPECT_TRUE(files.writeAtomically(save, "b"));

    // This one stays in force for every read until it is reset, after which the content written
    // earlier is still there.
    files.readFailure = FakeFiles::always("permission denied");
    EXPECT_FALSE(files.readAll(save));
    EXPECT_FALSE(files.readAll(save));
    files.readFailure.reset();
    EXPECT_EQ(files.readAll(save).value(), "b");

    files.createFoldersFailure = FakeFiles::always("no");
    EXPECT_FALSE(files.createFolders(files.home / "x"));
    EXPECT_FALSE(files.createFolders(files.home / "x"));
    // A failed creation must not leave the folder behind.
    EXPECT_FALSE(files.exists(files.home / "x"));
}

}  // namespace
}  // namespace orvane::platform
