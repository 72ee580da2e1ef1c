// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvane::platform {

// Whether anything happened in a few folders since they were last looked at, as the kernel
// reports it (inotify), so that an unchanged set of folders costs one read of an empty queue
// instead of a look at each. A folder that does not exist yet is watched through its nearest
// existing parent, for its creation; an existing one also through its parent, for its being
// replaced or removed. Where inotify cannot be had, nothing is ever quiet.
class FolderWatch {
  public:
    FolderWatch() = default;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    FolderWatch(FolderWatch&& other) noexcept;
    FolderWatch& operator=(FolderWatch&& other) noexcept;
    ~FolderWatch();

    // Starts watching afresh: what happened before counts no more. Call it before looking at
    // the folders, so that no change falls between the look and the watch.
    void watch(const std::vector<std::filesystem::path>& folders);

    // True while watching with nothing reported since watch(); reads the queue without waiting.
    bool quiet();

  private:
    void close();

    int fd_ = -1;
    bool changed_ = true;
    // Per watch: every event in the folder matters, or only those naming one of `names`.
    struct Interest {
        bool whole = false;
        std::vector<std::string> names;
    };
    std::unordered_map<int, Interest> interests_;
};

}  // namespace orvane::platform
