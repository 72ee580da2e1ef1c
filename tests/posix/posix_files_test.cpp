// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/posix/temp_folder.h"

namespace orvane::platform {
namespace {

namespace fs = std::filesystem;
using testing::modeOf;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// Takes its own copy, so the caller's list keeps its order. Directory iteration has no fixed
// order, so listings of several names are compared only after this.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

class PosixFilesTest : public ::testing::Test {
  protected:
    // Must stay declared before files and save: members are initialised in declaration order, and
    // both are built from this folder's path.
    TempFolder root;
    PosixFiles files{root.path().string(), "/nonexistent"};
    fs::path save = root / "orvane.json";
};

// One pair of settings and the data home they must give; an empty expected path means there is
// none.
struct DataHomeCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

class DataHomeTest : public ::testing::TestWithParam<DataHomeCase> {};

TEST_P(DataHomeTest, FollowsTheBaseDirectoryRules) {
    const auto& c = GetParam();
    EXPECT_EQ(PosixFiles(c.xdgDataHome, c.home).dataHome(), fs::path(c.expected));
}

// An absolute xdgDataHome wins even when home is empty. An empty or relative one ("data",
// "./data") is passed over for home plus "/.local/share", and a home that is itself relative, such
// as "home/ana", gives an empty path.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataHomeTest,
    ::testing::Values(DataHomeCase{"/srv/data", "/home/ana", "/srv/data"},
                      DataHomeCase{"", "/home/ana", "/home/ana/.local/share"},
                      DataHomeCase{"data", "/home/ana", "/home/ana/.local/share"},
                      DataHomeCase{"./data", "/home/ana", "/home/ana/.local/share"},
                      DataHomeCase{"/srv/data", "", "/srv/data"}, DataHomeCase{"", "home/ana", ""},
                      DataHomeCase{"", "", ""}));

TEST(PosixFiles, FromEnvironmentReadsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the text getenv pointed to. Afterwards
    // saved is only tested for null, to tell an unset variable from an empty one.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", "/srv/orvane-data", 1);
    EXPECT_EQ(PosixFiles::fromEnvironment().dataHome(), fs::path("/srv/orvane-data"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // The fallback depends on the home of whoever runs the tests, so only its being absolute is
    // checked, not its value.
    EXPECT_TRUE(PosixFiles::fromEnvironment().dataHome().is_absolute());
    if (saved != nullptr)
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(PosixFilesTest, CreatesMissingParentsPrivatelyAndLeavesExistingOnesAlone) {
    fs::create_directory(root / "shared");
    fs::permissions(root / "shared", fs::perms(0755));
    // Under this mask a plain mkdir with mode 0777 would give 0755, so the 0700 expected below
    // must come from createFolders itself. The mask belongs to the whole process, so it is put
    // back before the first ASSERT can leave the test early.
    const mode_t previousMask = ::umask(0022);
    const auto created = files.createFolders(root / "shared" / "a" / "Orvane");
    ::umask(previousMask);

    ASSERT_TRUE(created) << created.error().description;
    EXPECT_EQ(modeOf(root / "shared"), 0755);
    EXPECT_EQ(modeOf(root / "shared" / "a"), 0700);
    EXPECT_EQ(modeOf(root / "shared" / "a" / "Orvane"), 0700);
    EXPECT_TRUE(files.createFolders(root / "shared" / "a" / "Orvane")) << "again, when it is there";
}

TEST_F(PosixFilesTest, CreatesFoldersThroughALinkToAFolder) {
    fs::create_directory(root / "real");
    fs::create_directory_symlink(root / "real", root / "link");
    ASSERT_TRUE(files.createFolders(root / "link" / "Orvane"));
    EXPECT_TRUE(fs::is_directory(root / "real" / "Orvane"));
}

TEST_F(PosixFilesTest, RoundTripsAnyBytesAsAPrivateFile) {
    // The length 8 is needed because the text holds a zero byte: without it the string would end
    // after the five characters before that byte. The 3,000,000 further bytes make a total of
    // 3,000,008, so a read or write that stops partway fails the comparison.
    const std::string bytes = std::string("{\"a\":\0\xff}", 8) + std::string(3'000'000, 'x');
    ASSERT_TRUE(files.writeAtomically(save, bytes));
    const auto read = files.readAll(save);
    ASSERT_TRUE(read) << read.error().description;
    EXPECT_EQ(read.value(), bytes);
    EXPECT_EQ(modeOf(save), 0600);

    // Empty content is a valid save, not an error, and nothing of the 3,000,008 bytes written
    // before may remain.
    ASSERT_TRUE(files.writeAtomically(save, ""));
    EXPECT_EQ(files.readAll(save).value(), "");
}

TEST_F(PosixFilesTest, ReplacesTheFileInsteadOfRewritingIt) {
    writeFile(save, "old state");
    fs::permissions(save, fs::perms(0644));
    struct stat before {};
    ASSERT_EQ(::stat(save.c_str(), &before), 0);
    // A reader that opened the old file keeps reading the old bytes: they are never touched.
    const int reader = ::open(save.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_TRUE(files.writeAtomically(save, "new state, longer than the old one"));

    char buffer[64] = {};
    // Reads from offset 0 through the descriptor opened before the write; "old state" is 9 bytes
    // long. The buffer starts zeroed, so the string built from it ends right after them.
    EXPECT_EQ(::pread(reader, buffer, sizeof buffer, 0), 9);
    EXPECT_EQ(std::string(buffer), "old state");
    ::close(reader);
    struct stat after {};
    ASSERT_EQ(::stat(save.c_str(), &after), 0);
    // A different inode shows that a new file took over the name. The old inode was still held
    // open during the write, so its number could not have been reused.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile(save), "new state, longer than the old one");
    EXPECT_EQ(modeOf(save), 0600) << "the mode is the save file's own, not the old file's";
    EXPECT_EQ(files.list(root.path()), std::vector<std::string>{"orvane.json"})
        << "no temporary file is left";
}

TEST_F(PosixFilesTest, TellsWhetherSomethingIsThere) {
    writeFile(root / "file", "x");
    // The link itself is there but its target is not: exists follows links, so it answers for the
    // target.
    fs::create_symlink(root / "missing", root / "dangling");
    EXPECT_TRUE(files.exists(root / "file"));
    EXPECT_TRUE(files.exists(root.path()));
    EXPECT_FALSE(files.exists(root / "missing"));
    EXPECT_FALSE(files.exists(root / "file" / "orvane.json"));
    EXPECT_FALSE(files.exists(root / "dangling"));
    EXPECT_FALSE(files.exists("relative/orvane.json"));
}

TEST_F(PosixFilesTest, ListsNamesOfOneFolderAndNothingForAnUnreadableOne) {
    writeFile(root / "a.desktop", "");
    writeFile(root / ".hidden", "");
    fs::create_directory(root / "sub");
    EXPECT_EQ(sorted(files.list(root.path())),
              (std::vector<std::string>{".hidden", "a.desktop", "sub"}));
    // A missing folder and a plain file both give an empty list, so a caller cannot tell either
    // from a folder with nothing in it.
    EXPECT_TRUE(files.list(root / "missing").empty());
    EXPECT_TRUE(files.list(root / "a.desktop").empty());
}

// A failure that root cannot get past: permission bits do not stop the tests' root user.
struct FailureCase {
    const char* name;
    // May be null when the case needs nothing but the empty folder; the test checks before calling
    // it.
    std::function<void(const fs::path& root)> arrange;
    std::function<std::string(PosixFiles&, const fs::path& root)> act;  // the error, or ""
    std::string expected;                                               // with ROOT for the folder
};

// An empty string stands for success, so an action that wrongly succeeds shows up as a mismatch
// with the expected message.
std::string errorOf(const Status& status) {
    return status ? "" : status.error().description;
}

std::string errorOf(const Result<std::string>& result) {
    return result ? "" : result.error().description;
}

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, SaysWhatFailedAndWhereAndLeavesNoTemporaryFile) {
    const auto& c = GetParam();
    TempFolder root;
    PosixFiles files(root.path().string(), "");
    if (c.arrange)
        c.arrange(root.path());
    // Taken after arrange and before act, so what the case itself set up appears in both lists and
    // only entries that act adds or removes make them differ. Paths are compared, not contents.
    std::vector<std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(root.path()))
        before.push_back(entry.path().string());

    std::string expected = c.expected;
    // Only the first ROOT is replaced, and 4 is its length. The folder's name is random for each
    // run, so it cannot be written into the table; the relative-path cases have no ROOT and stay
    // as they are.
    if (const auto at = expected.find("ROOT"); at != std::string::npos)
        expected.replace(at, 4, root.path().string());
    EXPECT_EQ(c.act(files, root.path()), expected);

    std::vector<std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(root.path()))
        after.push_back(entry.path().string());
    EXPECT_EQ(sorted(after), sorted(before));
}

const auto fileNamedOrvane = [](const fs::path& root) {
    writeFile(root / "Orvane", "not a folder");
};

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    ::testing::Values(
        FailureCase{
            "FileWhereTheFolderShouldBe", fileNamedOrvane,
            [](PosixFiles& f, const fs::path& r) { return errorOf(f.createFolders(r / "Orvane")); },
            "cannot create folder ROOT/Orvane: a file is in the way"},
        FailureCase{"FileWhereAParentShouldBe", fileNamedOrvane,
                    [](PosixFiles& f, const fs::path& r) {
                        // The message names ROOT/Orvane, the parent that blocks the way, and not
                        // the deeper folder that was asked for.
                        return errorOf(f.createFolders(r / "Orvane" / "deeper" / "still"));
                    },
                    "cannot create folder ROOT/Orvane: a file is in the way"},
        FailureCase{"WriteThroughAFile", fileNamedOrvane,
                    [](PosixFiles& f, const fs::path& r) {
                        // The temporary file belongs in the target's own folder, because a rename
                        // is atomic only within one file system. The error therefore names that
                        // folder, not the file.
                        return errorOf(f.writeAtomically(r / "Orvane" / "orvane.json", "{}"));
                    },
                    "cannot create a temporary file in ROOT/Orvane: a file is in the way"},
        FailureCase{"WriteIntoAMissingFolder", nullptr,
                    [](PosixFiles& f, const fs::path& r) {
                        return errorOf(f.writeAtomically(r / "Orvane" / "orvane.json", "{}"));
                    },
                    "cannot create a temporary file in ROOT/Orvane: no such file or directory"},
        FailureCase{"WriteOverAFolder",
                    [](const fs::path& r) { fs::create_directories(r / "orvane.json" / "inside"); },
                    [](PosixFiles& f, const fs::path& r) {
                        // A file cannot be renamed over a folder. A temporary file left behind by
                        // the failed replacement would show up in the second listing.
                        return errorOf(f.writeAtomically(r / "orvane.json", "{}"));
                    },
                    "cannot replace ROOT/orvane.json: a folder is in the way"},
        FailureCase{"WriteThroughALinkLoop",
                    [](const fs::path& r) {
                        // A relative link target is resolved from the folder that holds the link,
                        // so a.json leads to b.json and back again without end.
                        fs::create_symlink("b.json", r / "a.json");
                        fs::create_symlink("a.json", r / "b.json");
                    },
                    [](PosixFiles& f, const fs::path& r) {
                        return errorOf(f.writeAtomically(r / "a.json", "{}"));
                    },
                    "cannot follow the link ROOT/a.json: too many levels of symbolic links"},
        FailureCase{"ReadThroughAFile", fileNamedOrvane,
                    [](PosixFiles& f, const fs::path& r) {
                        return errorOf(f.readAll(r / "Orvane" / "orvane.json"));
                    },
                    "cannot read ROOT/Orvane/orvane.json: a file is in the way"},
        FailureCase{
            "ReadAMissingFile", nullptr,
            [](PosixFiles& f, const fs::path& r) { return errorOf(f.readAll(r / "orvane.json")); },
            "cannot read ROOT/orvane.json: no such file or directory"},
        FailureCase{"ReadAFolder", nullptr,
                    [](PosixFiles& f, const fs::path& r) { return errorOf(f.readAll(r)); },
                    "cannot read ROOT: a folder is in the way"},
        FailureCase{
            "RelativeFolder", nullptr,
            [](PosixFiles& f, const fs::path&) { return errorOf(f.createFolders("Orvane")); },
            "cannot create folder Orvane: the path is not absolute"},
        FailureCase{"RelativeWrite", nullptr,
                    [](PosixFiles& f, const fs::path&) {
                        return errorOf(f.writeAtomically("Orvane/orvane.json", "{}"));
                    },
                    "cannot replace Orvane/orvane.json: the path is not absolute"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PosixFilesTest, FailedWriteLeavesTheOldFileAsItWas) {
    writeFile(save, "old state");
    // The link leads into a folder that was never created, so the write has nowhere to put its
    // file and must fail.
    fs::create_symlink(root / "nowhere" / "orvane.json", root / "elsewhere.json");
    EXPECT_FALSE(files.writeAtomically(root / "elsewhere.json", "new"));
    EXPECT_EQ(readFile(save), "old state");
}

// Symbolic links: the link stays, the file it ends at is replaced.
class LinkTest : public PosixFilesTest {
  protected:
    void SetUp() override {
        fs::create_directory(root / "dotfiles");
        fs::create_directory(root / "Orvane");
    }
    // These are only paths: each test creates the link, and the real file if it needs one, since
    // SetUp makes just the two folders.
    fs::path link = root / "Orvane" / "orvane.json";
    fs::path real = root / "dotfiles" / "orvane.json";

    // Expects "new" to have been written. The link's stored text is compared unresolved, and both
    // folders are listed so that a stray temporary file beside either the link or its target is
    // noticed.
    void expectLinkKept(const fs::path& pointsAt) {
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), pointsAt);
        EXPECT_EQ(readFile(real), "new");
        EXPECT_EQ(modeOf(real), 0600);
        EXPECT_EQ(files.list(root / "Orvane"), std::vector<std::string>{"orvane.json"});
        EXPECT_EQ(files.list(root / "dotfiles"), std::vector<std::string>{"orvane.json"});
    }
};

TEST_F(LinkTest, ReplacesTheLinksTargetAndKeepsTheLink) {
    writeFile(real, "old");
    fs::create_symlink(real, link);
    ASSERT_TRUE(files.writeAtomically(link, "new"));
    expectLinkKept(real);
}

TEST_F(LinkTest, FollowsAChainOfRelativeLinks) {
    writeFile(real, "old");
    // Resolved from Orvane, where the link lies, and not from the working directory: link leads to
    // middle.json, which leads to ../dotfiles/orvane.json, the real file. With two names in
    // Orvane, expectLinkKept would fail here, so the checks are spelled out.
    fs::create_symlink("../dotfiles/orvane.json", root / "Orvane" / "middle.json");
    fs::create_symlink("middle.json", link);
    ASSERT_TRUE(files.writeAtomically(link, "new"));
    EXPECT_TRUE(fs::is_symlink(root / "Orvane" / "middle.json"));
    EXPECT_EQ(readFile(real), "new");
    EXPECT_EQ(fs::read_symlink(link), "middle.json");
}

TEST_F(LinkTest, CreatesTheMissingTargetOfADanglingLink) {
    // The real file is not written first, so the link dangles: exists says no, yet a write through
    // it must create the target.
    fs::create_symlink(real, link);
    EXPECT_FALSE(files.exists(link));
    ASSERT_TRUE(files.writeAtomically(link, "new"));
    expectLinkKept(real);
}

TEST_F(PosixFilesTest, WriteRefusedByTheFileSizeLimitIsAnErrorNotADeath) {
    writeFile(save, "old state");
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The limit is set in a child because it covers a whole process, and an unprivileged process
    // cannot raise a lowered hard limit again.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit, so it never runs the destructor of its copy of root,
    // which would delete the folder the parent still checks.
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The 65,536 bytes written below go well past 4,096. Crossing the limit raises SIGXFSZ,
        // whose default action ends the process, so writeAtomically has to hold the signal off to
        // be able to return an error.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        const auto written = files.writeAtomically(save, std::string(65536, 'x'));
        const std::string report = written ? "written" : written.error().description;
        if (::write(pipeEnds[1], report.data(), report.size()) < 0)
            ::_exit(2);
        // The signal the refused write raised must be gone, and the mask back as it was.
        sigset_t pending, mask;
        // The exit status tells the parent what happened: 0 when SIGXFSZ is neither pending nor
        // blocked, 3 when it is either, 2 when the setup or the report failed.
        sigpending(&pending);
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        ::_exit(sigismember(&pending, SIGXFSZ) == 1 || sigismember(&mask, SIGXFSZ) == 1 ? 3 : 0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[256];
    ssize_t got;
    // Ends when read returns 0, which happens only once every write end is closed; the parent
    // closed its own copy above, or it would wait here forever.
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    // Checked first because the exit status has a meaning only if the child was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(report,
              "cannot write " + save.string() + ": the file is too large for this system's limits");
    EXPECT_EQ(readFile(save), "old state");
    EXPECT_EQ(files.list(root.path()), std::vector<std::string>{"orvane.json"});
}

}  // namespace
}  // namespace orvane::platform
