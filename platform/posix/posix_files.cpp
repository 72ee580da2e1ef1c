// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

namespace orvane::platform {

namespace fs = std::filesystem;

namespace {

// Links followed before giving up, the kernel's own limit.
constexpr int maxLinkHops = 40;

std::string reason(int error) {
    switch (error) {
        case ENOTDIR:
        case EEXIST:
            return "a file is in the way";
        case EISDIR:
            return "a folder is in the way";
        case EACCES:
            return "permission denied";
        case ENOSPC:
            return "the disk is full";
        case EDQUOT:
            return "the disk quota is used up";
        case EFBIG:
            return "the file is too large for this system's limits";
        case EROFS:
            return "the disk is read-only";
        default: {
            std::string text = std::system_category().message(error);
            if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
                text[0] = static_cast<char>(text[0] - 'A' + 'a');
            return text;
        }
    }
}

Error failure(std::string_view what, const fs::path& where, int error) {
    return Error{std::string(what) + " " + where.string() + ": " + reason(error)};
}

Error notAbsolute(std::string_view what, const fs::path& where) {
    return Error{std::string(what) + " " + where.string() + ": the path is not absolute"};
}

std::string absoluteOrEmpty(std::string_view value) {
    return std::string(!value.empty() && value.front() == '/' ? value : std::string_view());
}

// Closes on every path out; close() is not retried on EINTR because Linux frees the descriptor.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports the error some file systems only give at close.
    int close() {
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 || errno == EINTR ? 0 : errno;
    }

  private:
    int fd_;
};

// A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. The signal is
// blocked for this thread while the file is written, so write() fails with EFBIG instead, and
// any signal that arrived is taken off the queue before the old mask comes back. Changing the
// process-wide disposition instead would be inherited by every program Orvane launches.
class FileSizeSignalBlock {
  public:
    FileSizeSignalBlock() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
    }
    FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
    FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;
    ~FileSizeSignalBlock() {
        if (sigismember(&previous_, SIGXFSZ) == 1)
            return;
        sigset_t pending;
        sigemptyset(&pending);
        if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
            const timespec noWait{};
            while (sigtimedwait(&signal_, nullptr, &noWait) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

  private:
    sigset_t signal_;
    sigset_t previous_;
};

// 0, or the errno of the first write that failed.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int syncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The file a chain of symbolic links ends at: the path itself when it is no link, and for a
// dangling link the missing file it names.
Result<fs::path> finalTarget(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1,
                           '\0');
        ssize_t length = 0;
        // The link may change between lstat and readlink; grow until the text fits.
        while ((length = ::readlink(current.c_str(), target.data(), target.size())) >= 0 &&
               static_cast<std::size_t>(length) == target.size()) {
            target.resize(target.size() * 2);
        }
        if (length < 0)
            return failure("cannot follow the link", current, errno);
        if (length == 0)
            return failure("cannot follow the link", current, ENOENT);
        target.resize(static_cast<std::size_t>(length));
        // Joined as text, not normalised: ".." must be resolved by the system, through links.
        current = target.front() == '/' ? fs::path(target) : current.parent_path() / target;
    }
    return failure("cannot follow the link", path, ELOOP);
}

// The writer's temporary files are this prefix and mkostemp's six letters and digits.
constexpr std::size_t temporarySuffixLength = 6;

std::string temporaryPrefix(const fs::path& target) {
    std::string prefix(1, '.');
    prefix.append(target.filename().string()).push_back('.');
    return prefix;
}

bool isTemporaryOf(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + temporarySuffixLength || !name.starts_with(prefix))
        return false;
    const auto letterOrDigit = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       letterOrDigit);
}

// Makes the folder's changes of names durable; a failure is not reported, the names are there.
void syncFolder(const fs::path& folder) {
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid())
        syncFile(directory.get());
}

// A fresh temporary file beside `target`, named for it, holding the bytes, synced and closed, mode
// 0600; its path. On failure nothing is left.
Result<std::string> writeTemporary(const fs::path& target, std::string_view bytes) {
    const fs::path folder = target.parent_path();
    std::string temporary = (folder / temporaryPrefix(target)).string();
    temporary.append(std::string(temporarySuffixLength, 'X'));
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid())
        return failure("cannot create a temporary file in", folder, errno);

    int error = ::fchmod(file.get(), 0600) == 0 ? 0 : errno;
    if (error == 0) {
        FileSizeSignalBlock block;
        error = writeAll(file.get(), bytes);
    }
    if (error == 0)
        error = syncFile(file.get());
    if (error == 0)
        error = file.close();
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failure("cannot write", target, error);
    }
    return temporary;
}

}  // namespace

PosixFiles::PosixFiles(std::string_view xdgDataHome, std::string_view home)
    : xdgDataHome_(absoluteOrEmpty(xdgDataHome)), home_(absoluteOrEmpty(home)) {}

PosixFiles PosixFiles::fromEnvironment() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string homeValue = home != nullptr ? home : "";
    if (absoluteOrEmpty(homeValue).empty()) {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::string buffer(static_cast<std::size_t>(size > 0 ? size : 16384), '\0');
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            homeValue = found->pw_dir;
        }
    }
    return PosixFiles(xdg != nullptr ? xdg : "", homeValue);
}

fs::path PosixFiles::dataHome() const {
    if (!xdgDataHome_.empty())
        return xdgDataHome_;
    if (!home_.empty())
        return fs::path(home_) / ".local" / "share";
    // Every path below it is relative, which the other operations refuse.
    return {};
}

bool PosixFiles::exists(const fs::path& path) const {
    if (!path.is_absolute())
        return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return true;
    // Only a plain "not there" is no file: one that cannot be looked at (permission denied, a
    // loop of links) may well be the user's data, and reading it will then say what is wrong.
    return errno != ENOENT && errno != ENOTDIR;
}

Status PosixFiles::createFolders(const fs::path& path) {
    if (!path.is_absolute())
        return notAbsolute("cannot create folder", path);
    fs::path prefix;
    for (const fs::path& part : path) {
        prefix /= part;
        struct stat info {};
        if (::stat(prefix.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return failure("cannot create folder", prefix, ENOTDIR);
            continue;
        }
        if (errno != ENOENT)
            return failure("cannot create folder", prefix, errno);
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            // The mode must not depend on the umask.
            ::chmod(prefix.c_str(), 0700);
            continue;
        }
        const int error = errno;
        // Someone else may have made it since the stat.
        if (error == EEXIST && ::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        return failure("cannot create folder", prefix, error);
    }
    return success();
}

Result<std::string> PosixFiles::readAll(const fs::path& path) const {
    if (!path.is_absolute())
        return notAbsolute("cannot read", path);
    // Without O_NONBLOCK a FIFO would hold open() until a writer came, for good.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (!file.valid()) {
        const int error = errno;
        // A socket refuses open() with ENXIO, which says nothing useful about it.
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
            return Error{"cannot read " + path.string() + ": " + notRegular};
        return failure("cannot read", path, error);
    }
    if (::fstat(file.get(), &info) != 0)
        return failure("cannot read", path, errno);
    if (S_ISDIR(info.st_mode))
        return failure("cannot read", path, EISDIR);
    if (!S_ISREG(info.st_mode))
        return Error{"cannot read " + path.string() + ": " + notRegular};
    const auto tooLarge = [&] { return Error{"cannot read " + path.string() + ": " + overBound}; };
    if (info.st_size > largestReadable)
        return tooLarge();

    std::string bytes;
    // The size is a hint only: the file may change while it is read, so the bound is kept on
    // what is read, not on what fstat said.
    bytes.resize(static_cast<std::size_t>(info.st_size > 0 ? info.st_size + 1 : 4096));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > static_cast<std::size_t>(largestReadable))
                return tooLarge();
            bytes.resize(std::min(bytes.size() * 2, static_cast<std::size_t>(largestReadable) + 1));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failure("cannot read", path, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > static_cast<std::size_t>(largestReadable))
        return tooLarge();
    bytes.resize(filled);
    return bytes;
}

std::optional<FileStamp> PosixFiles::stamp(const fs::path& path) const {
    struct stat info {};
    if (!path.is_absolute() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

Status PosixFiles::writeAtomically(const fs::path& path, std::string_view bytes) {
    if (!path.is_absolute())
        return notAbsolute("cannot replace", path);
    if (!path.has_filename())
        return failure("cannot replace", path, EISDIR);
    auto resolved = finalTarget(path);
    if (!resolved)
        return resolved.error();
    const fs::path& target = resolved.value();
    auto temporary = writeTemporary(target, bytes);
    if (!temporary)
        return temporary.error();
    if (::rename(temporary.value().c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.value().c_str());
        return failure("cannot replace", target, error);
    }
    // Makes the rename itself durable. Its failure is not reported: the new file is already in
    // place, and calling the save failed would leave the caller's state behind the file's.
    syncFolder(target.parent_path());
    return success();
}

Status PosixFiles::keepCopy(const fs::path& file, const fs::path& copy) {
    if (!file.is_absolute())
        return notAbsolute("cannot keep a copy of", file);
    if (!copy.is_absolute() || !copy.has_filename())
        return notAbsolute("cannot keep a copy as", copy);
    auto resolved = finalTarget(file);
    if (!resolved)
        return resolved.error();
    const fs::path& target = resolved.value();
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return failure("cannot keep a copy of", target, errno);
    if (!S_ISREG(info.st_mode))
        return Error{"cannot keep a copy of " + target.string() + ": " + notRegular};
    // A second name costs nothing, but it shares the file's mode and owner, so it is taken only
    // when those are what a copy would get anyway.
    if ((info.st_mode & 07777) == 0600 && info.st_uid == ::geteuid()) {
        if (::link(target.c_str(), copy.c_str()) == 0) {
            syncFolder(copy.parent_path());
            return success();
        }
        if (errno == EEXIST)
            return failure("cannot keep a copy as", copy, EEXIST);
    }
    auto bytes = readAll(target);
    if (!bytes)
        return bytes.error();
    auto temporary = writeTemporary(copy, bytes.value());
    if (!temporary)
        return temporary.error();
    // link() rather than rename(): it fails instead of replacing a copy that is already there.
    const int linked = ::link(temporary.value().c_str(), copy.c_str()) == 0 ? 0 : errno;
    ::unlink(temporary.value().c_str());
    if (linked != 0)
        return failure("cannot keep a copy as", copy, linked);
    syncFolder(copy.parent_path());
    return success();
}

Status PosixFiles::moveAside(const fs::path& from, const fs::path& to) {
    if (!from.is_absolute())
        return notAbsolute("cannot move", from);
    if (!to.is_absolute() || !to.has_filename())
        return notAbsolute("cannot move to", to);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        // A file system without the flag: a second name, then the first one goes. A crash in
        // between leaves the file under both names, never under none.
        if (error != EINVAL && error != ENOSYS)
            return failure("cannot move " + from.string() + " to", to, error);
        if (::link(from.c_str(), to.c_str()) != 0)
            return failure("cannot move " + from.string() + " to", to, errno);
        if (::unlink(from.c_str()) != 0)
            return failure("cannot move", from, errno);
    }
    syncFolder(to.parent_path());
    if (from.parent_path() != to.parent_path())
        syncFolder(from.parent_path());
    return success();
}

Status PosixFiles::remove(const fs::path& path) {
    if (!path.is_absolute())
        return notAbsolute("cannot remove", path);
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return success();
    if (errno != EISDIR || (::rmdir(path.c_str()) != 0 && errno != ENOENT))
        return failure("cannot remove", path, errno);
    return success();
}

void PosixFiles::removeLeftovers(const fs::path& path) {
    if (!path.is_absolute() || !path.has_filename())
        return;
    // The writer makes its temporary files beside the file the links end at.
    auto resolved = finalTarget(path);
    if (!resolved)
        return;
    const std::string prefix = temporaryPrefix(resolved.value());
    const int folder =
        ::open(resolved.value().parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    DIR* directory = ::fdopendir(folder);
    if (directory == nullptr) {
        ::close(folder);
        return;
    }
    const uid_t self = ::geteuid();
    while (const dirent* entry = ::readdir(directory)) {
        if (!isTemporaryOf(entry->d_name, prefix))
            continue;
        // Looked at and removed through the folder's descriptor and without following links, so
        // a link or another user's file of the same name is left alone.
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == self) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(directory);
}

std::vector<std::string> PosixFiles::list(const fs::path& folder) const {
    std::vector<std::string> names;
    if (!folder.is_absolute())
        return names;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        return names;
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(directory);
    return names;
}

}  // namespace orvane::platform
