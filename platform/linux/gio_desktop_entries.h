// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/desktop_entries.h"
#include "platform/linux/folder_watch.h"

namespace orvane::platform {

// The four application folders under a data home ($XDG_DATA_HOME, else ~/.local/share), earliest
// first.
std::vector<std::filesystem::path> applicationFolders(const std::filesystem::path& dataHome);

// The desktop entries of a list of folders, read with GLib's key-file reader and accepted by the
// rules of GIO's GDesktopAppInfo. The folders are looked at only when the kernel has reported a
// change in them since the last look (or always, where it cannot report); a folder is listed again
// only when its modification time changes, and a file is parsed again only when its own stamp
// changes. A change made within the same clock tick as the last look could carry an unchanged
// time, so a folder or file changed in the last two seconds is looked at again at the next
// refresh. A file edited in place, without being replaced, is seen at the next change of its
// folder.
//
// As in GIO, entries whose TryExec or Exec program is not installed are left out; such a file
// still shadows later ones with its ID.
class GioDesktopEntries final : public DesktopEntries {
  public:
    explicit GioDesktopEntries(std::vector<std::filesystem::path> folders);

    void refresh() override;
    std::uint64_t generation() const override { return generation_; }
    const std::vector<DesktopEntry>& entries() const override { return entries_; }
    std::vector<const DesktopEntry*> listed() const override;
    const DesktopEntry* byId(std::string_view id) const override;
    const DesktopEntry* byPath(std::string_view path) const override;

  private:
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct File {
        std::string name;  // "firefox-esr.desktop"
        Stamp stamp;
        bool recent = false;  // changed too lately to trust an unchanged stamp next time
        std::optional<DesktopEntry> entry;  // none: Hidden, or not an application
    };
    struct Folder {
        std::filesystem::path path;
        std::optional<Stamp> stamp;
        bool recent = false;
        std::vector<File> files;  // by name
    };

    static std::optional<Stamp> stampOf(const std::filesystem::path& path, bool& recent);
    static std::optional<DesktopEntry> parse(const std::filesystem::path& path,
                                             std::string_view fileName);
    static bool relist(Folder& folder);
    void rebuild();

    // Lookups by std::string_view without building a std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Index = std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>;

    std::vector<Folder> folders_;
    FolderWatch watch_;
    std::vector<DesktopEntry> entries_;
    Index byId_;
    Index byPath_;
    std::uint64_t generation_ = 0;
};

// The entries of the folders after their first refresh, which runs on a thread of its own: it
// reads and parses every file of the folders, disk waits included, and the program's start need
// not wait for that. Only the thread touches the entries until get() hands them over.
std::future<GioDesktopEntries> readAhead(std::vector<std::filesystem::path> folders);

}  // namespace orvane::platform
