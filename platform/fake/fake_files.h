// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace orvane::platform {

// Files in memory. Folders are tracked like the real thing: a write needs its folder, and a file
// standing where a folder should be makes createFolders fail.
class FakeFiles final : public Files {
  public:
    // A failure to report instead of doing an operation: once, or every time until cleared.
    struct Failure {
        std::string description;
        bool every = false;
    };
    static Failure once(std::string description) { return {std::move(description), false}; }
    static Failure always(std::string description) { return {std::move(description), true}; }

    std::filesystem::path dataHome() const override { return home; }
    bool exists(const std::filesystem::path& path) const override;
    Status createFolders(const std::filesystem::path& path) override;
    Result<std::string> readAll(const std::filesystem::path& path) const override;
    // The content's hash stands for the time of the last change.
    std::optional<FileStamp> stamp(const std::filesystem::path& path) const override;
    Status writeAtomically(const std::filesystem::path& path, std::string_view bytes) override;
    void removeLeftovers(const std::filesystem::path& path) override {
        leftoverRemovals.push_back(path);
    }
    Status keepCopy(const std::filesystem::path& file, const std::filesystem::path& copy) override;
    Status moveAside(const std::filesystem::path& from, const std::filesystem::path& to) override;
    Status remove(const std::filesystem::path& path) override;
    std::vector<std::string> list(const std::filesystem::path& folder) const override;

    std::filesystem::path home = "/home/tester/.local/share";
    std::map<std::filesystem::path, std::string> files;
    std::set<std::filesystem::path> folders{"/"};

    std::optional<Failure> createFoldersFailure;
    mutable std::optional<Failure> readFailure;
    std::optional<Failure> writeFailure;

    // Calls of writeAtomically, failed ones included.
    int writes = 0;
    std::vector<std::filesystem::path> leftoverRemovals;
};

}  // namespace orvane::platform
