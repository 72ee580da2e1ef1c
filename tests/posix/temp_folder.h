// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orvane::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        // TMPDIR counts only when it starts with a slash, so an unset, empty or relative value
        // gives /tmp. mkdtemp overwrites the six X characters in place, hence a string it can
        // modify.
        std::string pattern =
            std::string(base != nullptr && *base == '/' ? base : "/tmp") + "/orvane-test.XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        // Records a failure but does not stop the test: path_ stays empty.
        EXPECT_FALSE(path_.empty()) << "mkdtemp failed";
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return path_ / relative;
    }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Permission bits, or -1 when there is nothing there.
inline int modeOf(const std::filesystem::path& path) {
    // lstat does not follow links, so a link reports its own mode. The mask drops the file type:
    // 0100600 becomes 0600.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

}  // namespace orvane::testing
