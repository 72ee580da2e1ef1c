// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/save_file.h"
#include "core/store.h"
#include "platform/fake/fakes.h"
#include "platform/posix/posix_files.h"
#include "tests/posix/temp_folder.h"

// Saves that the file system itself refuses. The tests run as root, which permissions do not
// stop, so the faults are a full tmpfs and read-only mounts, made in a forked child with a mount
// namespace of its own: nothing it mounts is seen outside it, and it all goes when the child ends.
namespace orvane {
namespace {

using testing::readFile;
using testing::writeFile;

// Everything but the files, which each test brings.
struct Fakes {
    StoreServices over(platform::Files& files) {
        return {files, clock, timers, notifications, input, applications};
    }

    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
};

OrvaneState withCents(std::int64_t cents) {
    OrvaneState state;
    state.cents = cents;
    return state;
}

// What a failing save left behind, as the child saw it.
struct Observed {
    std::string skipped;  // why the machine would not set the fault up
    bool saved = true;
    std::string error;
    bool stateKept = false;
    int stateChanges = -1;
    bool fileKept = false;
    std::vector<std::string> entries;  // of the save file's folder
    bool blocked = false;
    std::string problem;  // the store's readProblem()
};

std::string encode(const Observed& seen) {
    std::ostringstream out;
    if (!seen.skipped.empty()) {
        out << "skip " << seen.skipped << '\n';
        return out.str();
    }
    out << "saved " << seen.saved << "\nerror " << seen.error << "\nstateKept " << seen.stateKept
        << "\nchanges " << seen.stateChanges << "\nfileKept " << seen.fileKept
        << "\nblocked " << seen.blocked << "\nproblem " << seen.problem << '\n';
    for (const auto& entry : seen.entries)
        out << "entry " << entry << '\n';
    return out.str();
}

Observed decode(const std::string& text) {
    Observed seen;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "skip")
            seen.skipped = value;
        else if (key == "saved")
            seen.saved = value == "1";
        else if (key == "error")
            seen.error = value;
        else if (key == "stateKept")
            seen.stateKept = value == "1";
        else if (key == "changes")
            seen.stateChanges = std::stoi(value);
        else if (key == "fileKept")
            seen.fileKept = value == "1";
        else if (key == "entry")
            seen.entries.push_back(value);
        else if (key == "blocked")
            seen.blocked = value == "1";
        else if (key == "problem")
            seen.problem = value;
    }
    return seen;
}

std::string why(const char* call) {
    return std::string(call) + ": " + std::strerror(errno);
}

Observed refused(std::string reason) {
    Observed seen;
    seen.skipped = std::move(reason);
    return seen;
}

// Runs the body in a forked child and brings back what it saw. The child has its own mounts to
// make, or may hang or run out of memory without the fix under test: an alarm ends a hang, and
// the child's end is never the test program's.
Observed inChild(const std::function<Observed()>& body) {
    int channel[2];
    if (::pipe(channel) != 0)
        return refused(why("pipe"));
    const pid_t child = ::fork();
    if (child < 0)
        return refused(why("fork"));
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(60);
        std::string report;
        try {
            report = encode(body());
        } catch (...) {
            ::_exit(3);  // out of memory, say: never back into the test program
        }
        const char* at = report.data();
        std::size_t left = report.size();
        while (left > 0) {
            const ssize_t written = ::write(channel[1], at, left);
            if (written <= 0)
                break;
            at += written;
            left -= static_cast<std::size_t>(written);
        }
        ::_exit(0);  // never the parent's destructors or gtest's exit handlers
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the child ended with status " << status;
    return decode(text);
}

// Sets a fault up below the data folder; empty when done, else why the machine refused.
using Setup = std::function<std::string(const std::filesystem::path& data)>;

struct MountFault {
    const char* name;
    Setup mount;    // before the first save
    Setup breakIt;  // after it
    const char* reason;
};

void PrintTo(const MountFault& fault, std::ostream* out) {
    *out << fault.name;
}

// The store's life in a mount fault: one good save, the fault, then the save that must fail.
class MountFaultTest : public ::testing::TestWithParam<MountFault> {
  protected:
    std::filesystem::path data() const { return temp / "data"; }
    std::filesystem::path folder() const { return data() / "Orvane"; }
    std::filesystem::path file() const { return folder() / "orvane.json"; }

    Observed runInChild() {
        return inChild([this] { return inOwnMounts(); });
    }

  private:
    Observed inOwnMounts() {
        if (::unshare(CLONE_NEWNS) != 0)
            return refused(why("unshare(CLONE_NEWNS)"));
        // Without this a shared root would carry the mounts below back to the machine.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return refused(why("making / private"));
        std::filesystem::create_directories(data());
        if (auto reason = GetParam().mount(data()); !reason.empty())
            return refused(reason);

        platform::PosixFiles files{data().string(), (temp / "home").string()};
        Fakes fakes;
        OrvaneStore store(fakes.over(files));

        Observed seen;
        if (!store.save(withCents(300))) {
            seen.error = "the first save failed: " + store.error().get();
            return seen;
        }
        const std::string before = readFile(file());
        const OrvaneState kept = store.state().get();
        if (auto reason = GetParam().breakIt(data()); !reason.empty())
            return refused(reason);

        seen.stateChanges = 0;
        const auto watch =
            store.state().subscribe([&](const OrvaneState&) { ++seen.stateChanges; });
        OrvaneState changed = kept;
        changed.cents = 800;
        changed.names["mouse"] = std::string(200, 'm');
        seen.saved = store.save(changed);
        seen.error = store.error().get();
        seen.stateKept = store.state().get() == kept;
        seen.fileKept = readFile(file()) == before;
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            seen.entries.push_back(entry.path().filename().string());
        std::sort(seen.entries.begin(), seen.entries.end());
        return seen;
    }

    testing::TempFolder temp;
};

TEST_P(MountFaultTest, FailsTheSaveAndKeepsTheFileAndTheState) {
    const Observed seen = runInChild();
    if (!seen.skipped.empty())
        GTEST_SKIP() << "this machine does not allow the fault: " << seen.skipped;
    EXPECT_FALSE(seen.saved);
    EXPECT_TRUE(seen.error.starts_with(OrvaneStore::saveFailurePrefix)) << seen.error;
    EXPECT_NE(seen.error.find(GetParam().reason), std::string::npos) << seen.error;
    EXPECT_TRUE(seen.stateKept);
    EXPECT_EQ(seen.stateChanges, 0);
    EXPECT_TRUE(seen.fileKept) << "the previous save file must stay byte for byte";
    EXPECT_EQ(seen.entries, std::vector<std::string>{"orvane.json"})
        << "no temporary file may be left";
}

std::string mountTmpfs(const std::filesystem::path& at, const char* options) {
    if (::mount("orvane-test", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0)
        return why("mount -t tmpfs");
    return {};
}

std::string remountReadOnly(const std::filesystem::path& at, unsigned long extra) {
    if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | extra, nullptr) != 0)
        return why("remount read-only");
    return {};
}

// Writes until the file system has no room left; a tmpfs has no blocks kept back for root.
std::string fill(const std::filesystem::path& data) {
    const int fd = ::open((data / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return why("open filler");
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const int error = errno;
    ::close(fd);
    if (error != ENOSPC) {
        errno = error;
        return why("filling the disk");
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(
    Mounts, MountFaultTest,
    ::testing::Values(
        MountFault{"FullTmpfs",
                   [](const std::filesystem::path& data) {
                       return mountTmpfs(data, "size=64k,mode=0700");
                   },
                   fill, "the disk is full"},
        MountFault{
            "ReadOnlyTmpfs",
            [](const std::filesystem::path& data) { return mountTmpfs(data, "size=1m,mode=0700"); },
            [](const std::filesystem::path& data) { return remountReadOnly(data, 0); },
            "the disk is read-only"},
        MountFault{"ReadOnlyBind",
                   [](const std::filesystem::path& data) {
                       const auto real = data.parent_path() / "real";
                       std::filesystem::create_directories(real);
                       if (::mount(real.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) != 0)
                           return why("mount --bind");
                       return std::string();
                   },
                   [](const std::filesystem::path& data) { return remountReadOnly(data, MS_BIND); },
                   "the disk is read-only"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder put where the save file was, while the program runs: the rename over it fails, and
// neither the folder nor what is in it may be touched.
TEST(FolderInPlaceOfTheSave, FailsTheSaveAndLeavesTheFolderAlone) {
    testing::TempFolder temp;
    platform::PosixFiles files{(temp / "data").string(), (temp / "home").string()};
    Fakes fakes;
    OrvaneStore store(fakes.over(files));
    ASSERT_TRUE(store.save(withCents(300))) << store.error().get();
    const auto file = store.saveFilePath();
    const OrvaneState kept = store.state().get();

    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    writeFile(file / "inside", "the user's own");
    ::chmod(file.c_str(), 0750);
    int stateChanges = 0;
    const auto watch = store.state().subscribe([&](const OrvaneState&) { ++stateChanges; });

    EXPECT_FALSE(store.save(withCents(800)));
    EXPECT_TRUE(store.error().get().starts_with(OrvaneStore::saveFailurePrefix))
        << store.error().get();
    EXPECT_NE(store.error().get().find("a folder is in the way"), std::string::npos)
        << store.error().get();
    EXPECT_EQ(store.state().get(), kept);
    EXPECT_EQ(stateChanges, 0);
    ASSERT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(testing::modeOf(file), 0750);
    EXPECT_EQ(readFile(file / "inside"), "the user's own");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "no temporary file may be left";
}

// Something at the save file's path that is no regular file the user can read. Each case runs in
// a child of its own: without the checks a FIFO hangs the start and /dev/zero fills the memory,
// and the mode 000 case needs a user that permissions stop.
struct OddSave {
    const char* name;
    Setup make;  // given the save file's path
    const char* reason;
    bool asOtherUser = false;
};

void PrintTo(const OddSave& odd, std::ostream* out) {
    *out << odd.name;
}

// What is at the path, as far as a change would show.
std::string footprint(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return "nothing";
    std::ostringstream out;
    out << info.st_mode << ' ' << info.st_ino << ' ' << info.st_size << ' ' << info.st_rdev << ' '
        << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec;
    return out.str();
}

class OddSaveTest : public ::testing::TestWithParam<OddSave> {
  protected:
    static Observed start() {
        if (GetParam().asOtherUser && ::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                return refused(why("dropping root"));
        }
#if !defined(__SANITIZE_ADDRESS__)
        // Reading all of /dev/zero ends here, quickly, rather than in the machine's memory.
        const rlimit memory{rlim_t{3} << 30, rlim_t{3} << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        testing::TempFolder temp;
        if (temp.path().empty())
            return refused("no temporary folder for this user");
        const auto data = temp / "data";
        const auto file = data / "Orvane" / "orvane.json";
        std::filesystem::create_directories(file.parent_path());
        if (auto reason = GetParam().make(file); !reason.empty())
            return refused(reason);
        const std::string before = footprint(file);

        platform::PosixFiles files{data.string(), (temp / "home").string()};
        Fakes fakes;
        OrvaneStore store(fakes.over(files));
        Observed seen;
        seen.blocked = store.saveBlocked();
        seen.problem = store.readProblem();
        seen.saved = store.save(withCents(500));
        seen.error = store.error().get();
        seen.fileKept = footprint(file) == before;
        return seen;
    }
};

TEST_P(OddSaveTest, IsAnUnreadableSaveAndStaysAsItWas) {
    const Observed seen = inChild(&OddSaveTest::start);
    if (!seen.skipped.empty())
        GTEST_SKIP() << "this machine does not allow the case: " << seen.skipped;
    EXPECT_TRUE(seen.blocked);
    EXPECT_FALSE(seen.saved);
    EXPECT_EQ(seen.error, OrvaneStore::readFailure);
    EXPECT_NE(seen.problem.find(GetParam().reason), std::string::npos) << seen.problem;
    EXPECT_TRUE(seen.fileKept);
}

std::string failedUnless(bool done, const char* call) {
    return done ? std::string() : why(call);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OddSaveTest,
    ::testing::Values(
        OddSave{"Fifo",
                [](const std::filesystem::path& file) {
                    return failedUnless(::mkfifo(file.c_str(), 0600) == 0, "mkfifo");
                },
                "not a regular file"},
        OddSave{"LinkToDevZero",
                [](const std::filesystem::path& file) {
                    return failedUnless(::symlink("/dev/zero", file.c_str()) == 0, "symlink");
                },
                "not a regular file"},
        OddSave{"CharacterDevice",
                [](const std::filesystem::path& file) {
                    return failedUnless(
                        ::mknod(file.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0, "mknod");
                },
                "not a regular file"},
        OddSave{"Folder",
                [](const std::filesystem::path& file) {
                    return failedUnless(::mkdir(file.c_str(), 0700) == 0, "mkdir");
                },
                "a folder is in the way"},
        OddSave{"Socket",
                [](const std::filesystem::path& file) {
                    sockaddr_un address{};
                    address.sun_family = AF_UNIX;
                    if (file.string().size() >= sizeof address.sun_path)
                        return std::string("the temporary path is too long for a socket");
                    std::strcpy(address.sun_path, file.c_str());
                    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                    const bool bound =
                        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                    return failedUnless(bound, "bind");
                },
                "not a regular file"},
        OddSave{"LinkLoop",
                [](const std::filesystem::path& file) {
                    const auto other = file.parent_path() / "other.json";
                    const bool made = ::symlink("other.json", file.c_str()) == 0 &&
                                      ::symlink("orvane.json", other.c_str()) == 0;
                    return failedUnless(made, "symlink");
                },
                "too many levels of symbolic links"},
        OddSave{"SparseFileOverTheBound",
                [](const std::filesystem::path& file) {
                    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                    const bool made =
                        fd >= 0 && ::ftruncate(fd, platform::PosixFiles::largestReadable + 1) == 0;
                    ::close(fd);
                    return failedUnless(made, "ftruncate");
                },
                "the file is larger than 1 GiB"},
        OddSave{"ModeZeroForItsUser",
                [](const std::filesystem::path& file) {
                    writeFile(file, SaveFile::encode(withCents(300)).value());
                    return failedUnless(::chmod(file.c_str(), 0) == 0, "chmod");
                },
                "permission denied", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A save killed while it writes leaves its temporary file behind; the next start that holds the
// session lock removes it, and only what the writer itself could have made.
class LeftoverTest : public ::testing::Test {
  protected:
    std::filesystem::path data() const { return temp / "data"; }
    std::filesystem::path folder() const { return data() / "Orvane"; }
    std::filesystem::path file() const { return folder() / "orvane.json"; }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> temporaries() const {
        std::vector<std::string> names = entries();
        std::erase_if(names, [](const std::string& name) {
            return !name.starts_with(".orvane.json.") || name.size() != 19 ||
                   name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789",
                                          13) != std::string::npos;
        });
        return names;
    }

    // Saves in a child, over and over, and kills it while a temporary file is there.
    bool killASave() {
        OrvaneState large;
        large.names["mouse"] = std::string(8 << 20, 'm');
        const std::string bytes = SaveFile::encode(large).value();
        for (int attempt = 0; attempt < 50; ++attempt) {
            const pid_t child = ::fork();
            if (child == 0) {
                for (;;)
                    files.writeAtomically(file(), bytes);
            }
            // A bound, not a measurement: a writer that never gets going fails the attempt.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (temporaries().empty() && std::chrono::steady_clock::now() < giveUp) {
            }
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            if (!temporaries().empty())
                return true;
        }
        return false;
    }

    OrvaneStore start(bool soleWriter) {
        StoreServices services = fakes.over(files);
        services.soleWriter = soleWriter;
        return OrvaneStore(services);
    }

    testing::TempFolder temp;
    platform::PosixFiles files{data().string(), (temp / "home").string()};
    Fakes fakes;
};

TEST_F(LeftoverTest, TheNextStartRemovesWhatAKilledSaveLeftAndNothingElse) {
    ASSERT_TRUE(files.createFolders(folder()));
    ASSERT_TRUE(files.writeAtomically(file(), SaveFile::encode(withCents(300)).value()));
    ASSERT_TRUE(killASave()) << "no save was caught while writing";

    // Names of the writer's pattern that it cannot have made, and names near the pattern.
    writeFile(temp / "elsewhere", "the user's own");
    std::filesystem::create_symlink(temp / "elsewhere", folder() / ".orvane.json.Link01");
    std::filesystem::create_directory(folder() / ".orvane.json.Fold01");
    for (const char* near : {".orvane.json.ABC", "orvane.json.ABCDEF", ".other.json.ABCDEF",
                             ".orvane.json.AB-DEF", ".orvane.json.ABCDEFG"})
        writeFile(folder() / near, "the user's own");
    std::vector<std::string> kept = {".orvane.json.ABC",   ".orvane.json.AB-DEF",
                                     ".orvane.json.ABCDEFG", ".orvane.json.Fold01",
                                     ".orvane.json.Link01", ".other.json.ABCDEF",
                                     "orvane.json",         "orvane.json.ABCDEF"};
    const auto others = folder() / ".orvane.json.Other1";
    writeFile(others, "another user's");
    if (::chown(others.c_str(), 65534, 65534) == 0)
        kept.push_back(others.filename().string());
    else
        std::filesystem::remove(others);
    std::sort(kept.begin(), kept.end());
    const std::string before = readFile(file());

    const std::vector<std::string> present = entries();
    {
        const OrvaneStore store = start(false);
        EXPECT_EQ(entries(), present)
            << "a start without the lock leaves them: another Orvane may be writing";
    }
    const OrvaneStore store = start(true);
    EXPECT_FALSE(store.saveBlocked()) << store.readProblem();
    EXPECT_EQ(entries(), kept);
    EXPECT_EQ(readFile(file()), before) << "the save file is not touched";
    EXPECT_EQ(readFile(temp / "elsewhere"), "the user's own");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A restore in a folder the file system will not change: the damaged file cannot go aside, and
// it stays where it was, byte for byte, with saving still blocked and the reason on the error line.
TEST(RestoreInAReadOnlyFolder, LosesNothing) {
    testing::TempFolder temp;
    const auto data = temp / "data";
    const auto folder = data / "Orvane";
    const std::string damaged = "{\"goals\": [";
    std::filesystem::create_directories(folder / "backups");
    writeFile(folder / "orvane.json", damaged);
    writeFile(folder / "backups" / "orvane-2025-12-31.json",
              SaveFile::encode(withCents(900)).value());

    const Observed seen = inChild([&] {
        if (::unshare(CLONE_NEWNS) != 0)
            return refused(why("unshare(CLONE_NEWNS)"));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return refused(why("making / private"));
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return refused(why("mount --bind"));
        if (auto reason = remountReadOnly(folder, MS_BIND); !reason.empty())
            return refused(reason);

        platform::PosixFiles files{data.string(), (temp / "home").string()};
        Fakes fakes;
        OrvaneStore store(fakes.over(files));
        Observed result;
        result.blocked = store.saveBlocked();
        if (!store.restorableBackup()) {
            result.error = "no backup offered";
            return result;
        }
        result.saved = store.restoreBackup();
        result.error = store.error().get();
        result.stateKept = store.saveBlocked();
        result.fileKept = readFile(folder / "orvane.json") == damaged;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            result.entries.push_back(entry.path().filename().string());
        std::sort(result.entries.begin(), result.entries.end());
        return result;
    });
    if (!seen.skipped.empty())
        GTEST_SKIP() << "this machine does not allow the fault: " << seen.skipped;
    EXPECT_TRUE(seen.blocked);
    EXPECT_FALSE(seen.saved);
    EXPECT_TRUE(seen.error.starts_with(OrvaneStore::restoreFailurePrefix)) << seen.error;
    EXPECT_NE(seen.error.find("the disk is read-only"), std::string::npos) << seen.error;
    EXPECT_TRUE(seen.stateKept) << "saving stays blocked";
    EXPECT_TRUE(seen.fileKept) << "the damaged file stays byte for byte";
    EXPECT_EQ(seen.entries, (std::vector<std::string>{"backups", "orvane.json"}));
}

}  // namespace
}  // namespace orvane
