// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace orvane::platform {

// Tells one version of a file from another without reading it: a file written to, or another
// file put in its place, has another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The file system as the store and the launcher use it.
class Files {
  public:
    virtual ~Files() = default;

    // The per-user data folder: $XDG_DATA_HOME, else ~/.local/share.
    virtual std::filesystem::path dataHome() const = 0;

    virtual bool exists(const std::filesystem::path& path) const = 0;

    // Creates the folder and any missing parents, new ones with mode 0700.
    virtual Status createFolders(const std::filesystem::path& path) = 0;

    virtual Result<std::string> readAll(const std::filesystem::path& path) const = 0;

    // The regular file's stamp, following links; nothing for anything else or nothing at all.
    virtual std::optional<FileStamp> stamp(const std::filesystem::path& path) const = 0;

    // Replaces the file's content so that a reader sees either the old or the new bytes, never a
    // mix: a fresh temporary file in the same folder, written, synced and renamed over the
    // target, then the folder synced. A symbolic link keeps pointing at its replaced target.
    // On failure the temporary file is gone and the old file is untouched.
    virtual Status writeAtomically(const std::filesystem::path& path, std::string_view bytes) = 0;

    // Removes what interrupted writeAtomically calls for this path left behind: temporary files
    // of the writer's own naming beside the file it replaces, only regular files of this user.
    // Only for a caller that knows no other process is writing the file now.
    virtual void removeLeftovers(const std::filesystem::path& path) = 0;

    // Makes `copy` a second name of the file at `file` (the file a chain of links ends at), or
    // where that cannot be (another file system, a mode other than 0600, not this user's) a copy
    // of its bytes with mode 0600. `copy` appears complete or not at all, and an existing `copy`
    // is never replaced.
    virtual Status keepCopy(const std::filesystem::path& file,
                            const std::filesystem::path& copy) = 0;

    // Renames `from` to `to`, in one step, never replacing a file at `to`.
    virtual Status moveAside(const std::filesystem::path& from,
                             const std::filesystem::path& to) = 0;

    // Removes one file, or an empty folder; one that is not there is no failure.
    virtual Status remove(const std::filesystem::path& path) = 0;

    // The entries of one folder (names only, any order); nothing for a folder that cannot be read.
    virtual std::vector<std::string> list(const std::filesystem::path& folder) const = 0;
};

}  // namespace orvane::platform
