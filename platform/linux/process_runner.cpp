// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>

// Starts a tool, collects its standard output and waits for it to exit, all within one deadline on
// the monotonic clock. SpawnSetup prepares the child's descriptors and signals, then run() polls
// the pipe and a process descriptor together, with readInto() moving the output along. The child
// stays unreaped until its exit is seen or it has been killed, so its id remains valid throughout.
// A descriptor set to -1 counts as closed everywhere, which poll() also understands: it skips
// negative entries.
extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace orvane::platform {

namespace {

std::int64_t monotonicMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Fractions are dropped: 2 s and 345,678,901 ns give 2345.
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// Closes a descriptor once; -1 means closed.
void closeOnce(int& descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

// Reads what the pipe holds; closes it at its end or on an error. With wait false it never
// blocks, which matters once the tool is gone but something it started still holds the pipe.
void readInto(int& pipe, std::string& output, bool wait) {
    std::array<char, 16384> buffer{};
    while (pipe >= 0) {
        if (!wait) {
            pollfd ready{pipe, POLLIN, 0};
            // Zero means the pipe is empty for now but still held open by some writer, so waiting
            // for its end could take forever.
            if (::poll(&ready, 1, 0) <= 0) {
                return;
            }
        }
        const ssize_t count = ::read(pipe, buffer.data(), buffer.size());
        if (count > 0) {
            output.append(buffer.data(), static_cast<std::size_t>(count));
            // One chunk per call, so that the caller gets back to checking its deadline between
            // reads.
            if (wait) {
                return;
            }
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            // A count of 0 is the end of the pipe. Setting it to -1 ends this loop and takes the
            // pipe out of the caller's next poll.
            closeOnce(pipe);
        }
    }
}

bool validUtf8(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input. The conversion to QString below is what runs the decoder, so hasError() must
    // come after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

// Owns the spawn actions and attributes for one launch. The child performs the file actions in the
// order they are added, so the pipe must be copied to descriptor 1 before everything from 3 up is
// closed.
class SpawnSetup {
  public:
    SpawnSetup(int outputPipe) {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions_, outputPipe, 1);
        ::posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);

        ::posix_spawnattr_init(&attributes_);
        // An empty mask, so the child does not inherit signals blocked in the calling thread.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        // The handling of SIGKILL and SIGSTOP cannot be changed, so they are left out of the set
        // to reset.
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        ::posix_spawnattr_setsigdefault(&attributes_, &all);
        ::posix_spawnattr_setpgroup(&attributes_, 0);
        ::posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    // A copy would make two destructors destroy the same spawn objects.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

}  // namespace

ProcessOutcome ProcessRunner::run(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  double timeLimitSeconds) {
    // posix_spawn does not search PATH, so a bare name would be looked for in the current
    // directory.
    if (program.empty() || program.front() != '/') {
        return {notStarted, {}};
    }
    std::array<int, 2> pipe{-1, -1};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) {
        return {notStarted, {}};
    }
    // The pointers borrow the caller's strings, which outlive the spawn. Two extra places hold the
    // program name and the closing null.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    int spawned = 0;
    {
        const SpawnSetup setup(pipe[1]);
        spawned = ::posix_spawn(&child, program.c_str(), setup.actions(), setup.attributes(),
                                argv.data(), environ);
    }
    // Our copy of the write end must go, or the pipe would never report its end after the child
    // exits.
    closeOnce(pipe[1]);
    if (spawned != 0) {
        closeOnce(pipe[0]);
        return {notStarted, {}};
    }

    // 1.5 becomes 1500 ms. A negative, infinite or NaN limit becomes 0: the loop below is then
    // left at once and the tool is killed as timed out.
    const double limit = std::isfinite(timeLimitSeconds) ? std::max(timeLimitSeconds, 0.0) : 0.0;
    const std::int64_t deadline = monotonicMilliseconds() + std::llround(limit * 1000.0);
    // The process's own descriptor tells when it has exited, even while a program it started
    // keeps the pipe open. The child is not reaped yet, so its id cannot name another process.
    // (Called through syscall: glibc 2.36 declares pidfd_open without C linkage.)
    int exited = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    std::string output;
    bool gone = false;
    // Once the child is reaped the function returns from inside the loop. The code after it is
    // reached only by a break, on the deadline or a failed poll, with the child still unreaped and
    // its group id valid.
    while (!gone) {
        // Worked out anew each time, so output or interrupted polls do not extend the limit.
        const std::int64_t left = deadline - monotonicMilliseconds();
        if (left <= 0) {
            break;
        }
        std::array<pollfd, 2> waits{pollfd{pipe[0], POLLIN, 0}, pollfd{exited, POLLIN, 0}};
        // Without a process descriptor, and once the pipe has closed, look every 10 ms.
        const int timeout = exited < 0 && pipe[0] < 0 ? 10 : static_cast<int>(left);
        const int ready = ::poll(waits.data(), waits.size(), timeout);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        // A hang-up counts too: only a read that meets the end closes the pipe, and an unread
        // hang-up would make every later poll return immediately.
        if (waits[0].revents != 0) {
            readInto(pipe[0], output, true);
        }
        // With a process descriptor the exit is already known and waitpid returns directly.
        // Without one, the closed pipe is the first hint, and WNOHANG keeps a tool that closed its
        // output early from blocking us past the deadline.
        if (exited >= 0 ? waits[1].revents != 0 : pipe[0] < 0) {
            int status = 0;
            gone = ::waitpid(child, &status, exited >= 0 ? 0 : WNOHANG) == child;
            if (gone) {
                closeOnce(exited);
                // Takes the output written between the last read and the exit.
                readInto(pipe[0], output, false);
                closeOnce(pipe[0]);
                // Ended by a signal: there is no exit status, and partial output is dropped.
                if (!WIFEXITED(status)) {
                    return {crashed, {}};
                }
                // Bad text does not hide the exit status; only the output is emptied.
                if (!validUtf8(output)) {
                    output.clear();
                }
                return {WEXITSTATUS(status), std::move(output)};
            }
        }
    }
    ::kill(-child, SIGKILL);
    int status = 0;
    // Reaps the killed child so that no zombie is left, trying again when a signal interrupts the
    // wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    closeOnce(exited);
    closeOnce(pipe[0]);
    return {timedOut, {}};
}

}  // namespace orvane::platform
