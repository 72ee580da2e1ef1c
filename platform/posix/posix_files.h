// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace orvane::platform {

// Files on a POSIX file system, located by the XDG base-directory rules.
//
// Symbolic links: writeAtomically follows a link at the save file's path (a chain of them too)
// and replaces the file the chain ends at, so the link stays a link. A dangling link is followed
// as well: the file it names is created, provided its folder exists (no folders are created on
// the link's behalf). exists() follows links in the same way, so a dangling link counts as no
// file, which is what the first write will then create.
//
// readAll reads regular files only, and none larger than largestReadable: anything else at the
// path (a FIFO, a device, a socket, a folder) is refused without blocking and without reading.
class PosixFiles final : public Files {
  public:
    // A save file is a few megabytes after years of use; this is far beyond any real one, and
    // keeps a file that never ends (or a huge one) from taking all memory.
    static constexpr std::int64_t largestReadable = std::int64_t{1} << 30;
    static constexpr const char* notRegular = "not a regular file";
    static constexpr const char* overBound = "the file is larger than 1 GiB";

    // The values of XDG_DATA_HOME and HOME; empty for unset. A relative value is ignored, as the
    // base-directory rules ask.
    PosixFiles(std::string_view xdgDataHome, std::string_view home);

    // Reads XDG_DATA_HOME and HOME, and takes the home folder from the user database when HOME
    // is unset or relative.
    static PosixFiles fromEnvironment();

    std::filesystem::path dataHome() const override;
    bool exists(const std::filesystem::path& path) const override;
    Status createFolders(const std::filesystem::path& path) override;
    Result<std::string> readAll(const std::filesystem::path& path) const override;
    std::optional<FileStamp> stamp(const std::filesystem::path& path) const override;
    Status writeAtomically(const std::filesystem::path& path, std::string_view bytes) override;
    void removeLeftovers(const std::filesystem::path& path) override;
    Status keepCopy(const std::filesystem::path& file, const std::filesystem::path& copy) override;
    Status moveAside(const std::filesystem::path& from, const std::filesystem::path& to) override;
    Status remove(const std::filesystem::path& path) override;
    std::vector<std::string> list(const std::filesystem::path& folder) const override;

  private:
    std::string xdgDataHome_;
    std::string home_;
};

}  // namespace orvane::platform
