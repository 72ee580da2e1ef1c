// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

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
};

std::string encode(const Observed& seen) {
    std::ostringstream out;
    if (!seen.skipped.empty()) {
        out << "skip " << seen.skipped << '\n';
        return out.str();
    }
    out << "saved " << seen.saved << "\nerror " << seen.error << "\nstateKept " << seen.stateKept
        << "\nchanges " << seen.stateChanges << "\nfileKept " << seen.fileKept << '\n';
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
        int channel[2];
        if (::pipe(channel) != 0)
            return refused(why("pipe"));
        const pid_t child = ::fork();
        if (child < 0)
            return refused(why("fork"));
        if (child == 0) {
            ::close(channel[0]);
            const std::string report = encode(inOwnMounts());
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
        platform::FakeClock clock;
        platform::FakeTimers timers;
        platform::FakeNotifications notifications;
        platform::FakeInput input;
        platform::FakeApplications applications;
        OrvaneStore store(StoreServices{files, clock, timers, notifications, input, applications});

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
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    OrvaneStore store(StoreServices{files, clock, timers, notifications, input, applications});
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

}  // namespace
}  // namespace orvane
