// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

namespace orvane::platform {

namespace {

// Tells whether a set of folders has changed, using one inotify descriptor. watch() sets up the
// watches and records in interests_ which events count for each; quiet() then drains the queue and
// compares events with that record. A change sets changed_, which stays set until the next
// successful watch(). Any failure to set up a watch closes the descriptor, and without one quiet()
// answers false, so the caller has to look for itself.
constexpr std::uint32_t inFolder = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR;
// A parent is watched for entries coming, going or being renamed, so writes and attribute changes
// in it are left out.
constexpr std::uint32_t inParent = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

// The source is left without a descriptor and marked as changed, so it closes nothing and is never
// quiet.
FolderWatch::FolderWatch(FolderWatch&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      changed_(std::exchange(other.changed_, true)),
      interests_(std::move(other.interests_)) {}

FolderWatch& FolderWatch::operator=(FolderWatch&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        changed_ = std::exchange(other.changed_, true);
        interests_ = std::move(other.interests_);
    }
    return *this;
}

FolderWatch::~FolderWatch() {
    close();
}

void FolderWatch::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    interests_.clear();
}

void FolderWatch::watch(const std::vector<std::filesystem::path>& folders) {
    close();
    // Stays true through every early return below and is cleared once all folders are covered.
    changed_ = true;
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    // inotify returns the same number for a folder already watched, and without IN_MASK_ADD the
    // new mask would replace the old one. With /a and /a/b both asked for, /a is watched as a
    // whole and also for the name "b".
    const auto add = [this](const std::filesystem::path& folder, std::uint32_t mask,
                            std::string name) {
        // One watch per folder, whatever asked for it: the masks add up, and so do the names.
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), mask | IN_MASK_ADD);
        if (wd < 0)
            return false;
        Interest& interest = interests_[wd];
        if (name.empty())
            interest.whole = true;
        else
            interest.names.push_back(std::move(name));
        return true;
    };
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) {
            // The root has no parent to be replaced in, and a bare relative name has no parent
            // path, so these get the first watch alone.
            if (!add(folder, inFolder, {}) ||
                (folder.has_parent_path() && folder.has_relative_path() &&
                 !add(folder.parent_path(), inParent, folder.filename().string()))) {
                close();
                return;
            }
            continue;
        }
        // The nearest parent that exists, for the creation of the next step down.
        std::filesystem::path missing = folder;
        std::filesystem::path parent = folder.parent_path();
        // With /a/b/c asked for and just /a existing, the loop moves missing to /a/b and parent to
        // /a, so /a is watched for "b". A path whose parent is itself ends the climb.
        while (parent != missing && !std::filesystem::is_directory(parent, error)) {
            missing = parent;
            parent = parent.parent_path();
        }
        if (parent == missing || !add(parent, inParent, missing.filename().string())) {
            close();
            return;
        }
    }
    changed_ = false;
}

bool FolderWatch::quiet() {
    if (fd_ < 0)
        return false;
    // One read can return several whole events, each a header followed by a name of varying
    // length.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                changed_ = true;  // the queue cannot be read: nothing can be trusted
            break;
        }
        if (got == 0)
            break;
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            // The kernel pads the name with null characters, and len counts the padding. The name
            // therefore ends at the first null, while the step to the next event uses the full
            // len.
            const std::string_view name(buffer + at + sizeof event,
                                        ::strnlen(buffer + at + sizeof event, event.len));
            at += sizeof event + event.len;
            // These events mean that reports were lost or that a watch no longer stands for its
            // path, so they count whatever name they carry.
            if ((event.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
                changed_ = true;
                continue;
            }
            const auto watched = interests_.find(event.wd);
            // An event from a watch with no record counts as a change too. Otherwise a neighbour's
            // creation in a parent folder is ignored unless its name was asked for.
            if (watched == interests_.end() || watched->second.whole ||
                std::find(watched->second.names.begin(), watched->second.names.end(), name) !=
                    watched->second.names.end())
                changed_ = true;
        }
    }
    return !changed_;
}

}  // namespace orvane::platform
