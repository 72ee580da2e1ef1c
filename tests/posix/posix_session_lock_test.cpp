// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/posix_session_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <thread>

#include "tests/posix/temp_folder.h"

namespace orvane::platform {
namespace {

using testing::TempFolder;
using testing::writeFile;

// Another process that holds the lock until it is killed; with withChild it has first forked a
// child of its own that inherits every descriptor, as a program launched from Orvane would.
class Holder {
  public:
    Holder(const std::filesystem::path& file, bool withChild,
           PosixSessionLock::Role role = PosixSessionLock::Role::guard) {
        std::array<int, 2> ready{};
        std::array<int, 2> release{};
        if (::pipe(ready.data()) != 0 || ::pipe(release.data()) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            PosixSessionLock lock(file, role);
            char taken = lock.tryTake() ? 'y' : 'n';
            if (withChild && ::fork() == 0) {
                // Waits for the test to let go, then ends: it holds the lock's descriptor.
                char ignored = 0;
                [[maybe_unused]] const auto n = ::read(release[0], &ignored, 1);
                ::_exit(0);
            }
            [[maybe_unused]] const auto written = ::write(ready[1], &taken, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char taken = 0;
        taken_ = ::read(ready[0], &taken, 1) == 1 && taken == 'y';
        ::close(ready[0]);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder() {
        kill();
        if (release_ >= 0)
            ::close(release_);  // the holder's child ends
    }

    bool taken() const { return taken_; }

    void kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool taken_ = false;
};

// Whether a fresh process can take the lock now.
bool freeForAnotherProcess(const std::filesystem::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        PosixSessionLock lock(file);
        ::_exit(lock.tryTake() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PosixSessionLockTest : public ::testing::Test {
  protected:
    TempFolder root;
    std::filesystem::path file = root / "Orvane/session.lock";
};

TEST_F(PosixSessionLockTest, OneProcessAtATime) {
    PosixSessionLock lock(file);
    ASSERT_TRUE(lock.tryTake()) << "the folder and the file are created";
    EXPECT_TRUE(lock.tryTake()) << "taking it again in the same process";
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(freeForAnotherProcess(file));
}

TEST_F(PosixSessionLockTest, LetGoWhenTheObjectGoes) {
    {
        PosixSessionLock lock(file);
        ASSERT_TRUE(lock.tryTake());
    }
    EXPECT_TRUE(freeForAnotherProcess(file));
}

TEST_F(PosixSessionLockTest, AKilledHolderLetsGo) {
    Holder holder(file, false);
    ASSERT_TRUE(holder.taken());
    PosixSessionLock lock(file);
    EXPECT_FALSE(lock.tryTake());
    EXPECT_FALSE(lock.take(0.05));
    EXPECT_FALSE(lock.held());

    holder.kill();
    EXPECT_TRUE(lock.take(10));
}

TEST_F(PosixSessionLockTest, TheHoldersChildrenDoNotKeepIt) {
    Holder holder(file, true);
    ASSERT_TRUE(holder.taken());
    holder.kill();  // its child lives on, with the lock's descriptor
    PosixSessionLock lock(file);
    EXPECT_TRUE(lock.tryTake());
}

TEST_F(PosixSessionLockTest, NoFileNoLock) {
    writeFile(root / "Orvane", "a file where the folder should be");
    PosixSessionLock lock(file);
    EXPECT_FALSE(lock.tryTake());
    EXPECT_FALSE(lock.take(10)) << "gives up at once: waiting cannot help";
}

// A guard holds the lock for a moment and a run for good: a start waits out the one, not the other.
TEST_F(PosixSessionLockTest, ARunningOrvaneIsToldFromAGuard) {
    const struct {
        const char* name;
        PosixSessionLock::Role holder;
        PosixSessionLock::Role taker;
        bool heldByRun;
    } cases[] = {{"a run behind a run", PosixSessionLock::Role::run, PosixSessionLock::Role::run,
                  true},
                 {"a guard behind a run", PosixSessionLock::Role::run,
                  PosixSessionLock::Role::guard, true},
                 {"a run behind a guard", PosixSessionLock::Role::guard,
                  PosixSessionLock::Role::run, false}};
    for (const auto& c : cases) {
        Holder holder(file, false, c.holder);
        ASSERT_TRUE(holder.taken()) << c.name;
        PosixSessionLock lock(file, c.taker);
        EXPECT_FALSE(lock.tryTake()) << c.name << ": they exclude each other alike";
        EXPECT_EQ(lock.heldByRun(), c.heldByRun) << c.name;
        holder.kill();
        EXPECT_FALSE(lock.heldByRun()) << c.name;
        EXPECT_TRUE(lock.tryTake()) << c.name;
    }
}

TEST_F(PosixSessionLockTest, TakingGivesUpAtOnceOnARun) {
    Holder holder(file, false, PosixSessionLock::Role::run);
    ASSERT_TRUE(holder.taken());
    PosixSessionLock lock(file, PosixSessionLock::Role::run);
    // Were it waiting, it would wait the limit out and then take the lock from the killed one.
    std::thread killer([&] {
        ::usleep(300'000);
        holder.kill();
    });
    EXPECT_FALSE(lock.take(30));
    killer.join();
    EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace orvane::platform
