// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
class PosixFiles final : public Files {
  public:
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
    Status writeAtomically(const std::filesystem::path& path, std::string_view bytes) override;
    std::vector<std::string> list(const std::filesystem::path& folder) const override;

  private:
    std::string xdgDataHome_;
    std::string home_;
};

}  // namespace orvane::platform
