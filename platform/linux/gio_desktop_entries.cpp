// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/gio_desktop_entries.h"

#include <dirent.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <unordered_set>
#include <utility>

namespace orvane::platform {

namespace {

// Keeps one merged list of desktop entries in step with an ordered list of folders. refresh() uses
// the watch and the folder stamps to choose what to look at, relist() reuses or parses the files
// of a folder, and rebuild() merges the results into entries_ and its two indexes, after which the
// generation goes up. The lookups read that merged state alone, so they find nothing before the
// first refresh(). The pointers they return lead into entries_ and hold until a refresh() that
// finds a change.
constexpr std::string_view suffix = ".desktop";

// Changes this close to now may share their time stamp with a change still to come.
constexpr std::int64_t settleSeconds = 2;

struct GFree {
    void operator()(gpointer pointer) const { g_free(pointer); }
};
using GText = std::unique_ptr<char, GFree>;

struct KeyFileFree {
    void operator()(GKeyFile* keys) const { g_key_file_free(keys); }
};

// A null from GLib becomes an empty string, so callers cannot tell a missing key from an empty
// value.
std::string text(GText value) {
    return value == nullptr ? std::string() : std::string(value.get());
}

std::string value(GKeyFile* keys, const char* key) {
    return text(GText(g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr)));
}

std::string localized(GKeyFile* keys, const char* key) {
    return text(
        GText(g_key_file_get_locale_string(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr, nullptr)));
}

bool installed(const std::string& program) {
    // A bare name is searched for in PATH, a name with a slash is checked as a path. The string
    // GLib returns is freed with the temporary.
    return GText(g_find_program_in_path(program.c_str())) != nullptr;
}

// The program an Exec line runs, split with GLib's shell-quoting rules, which Exec follows;
// nothing when the line does not split.
std::optional<std::string> execProgram(const std::string& exec) {
    int count = 0;
    char** words = nullptr;
    if (!g_shell_parse_argv(exec.c_str(), &count, &words, nullptr)) {
        return std::nullopt;
    }
    // The first word is copied before g_strfreev() frees it: "/usr/bin/app --new %U" gives
    // "/usr/bin/app".
    std::string program = count > 0 ? words[0] : "";
    g_strfreev(words);
    return program;
}

}  // namespace

std::vector<std::filesystem::path> applicationFolders(const std::filesystem::path& dataHome) {
    // The order is the precedence: rebuild() keeps the first file it meets for an ID, so one under
    // the data home overrides its namesake in a system folder.
    return {dataHome / "applications", "/usr/local/share/applications", "/usr/share/applications",
            "/var/lib/flatpak/exports/share/applications"};
}

GioDesktopEntries::GioDesktopEntries(std::vector<std::filesystem::path> folders) {
    folders_.reserve(folders.size());
    for (auto& path : folders) {
        // Without a stamp, an existing folder differs from what stampOf() returns and gets listed,
        // while a missing one compares equal and is passed over.
        folders_.push_back(Folder{std::move(path), std::nullopt, false, {}});
    }
}

std::optional<GioDesktopEntries::Stamp> GioDesktopEntries::stampOf(
    const std::filesystem::path& path, bool& recent) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        recent = false;
        return std::nullopt;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Whole seconds are compared: a change at second 100 is recent at 101 (1 < 2) and no longer at
    // 102. A time in the future gives a negative difference and counts as recent too.
    recent = now.tv_sec - status.st_mtim.tv_sec < settleSeconds;
    return Stamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                 status.st_mtim.tv_nsec};
}

// GKeyFile with the rules by which GIO's GDesktopAppInfo accepts an entry (a [Desktop Entry]
// group first, Type=Application, TryExec and Exec programs installed), at half GDesktopAppInfo's
// cost: it also reads and splits the fields that listing never needs. Launching still goes
// through GDesktopAppInfo.
std::optional<DesktopEntry> GioDesktopEntries::parse(const std::filesystem::path& path,
                                                     std::string_view fileName) {
    const std::unique_ptr<GKeyFile, KeyFileFree> owned(g_key_file_new());
    GKeyFile* keys = owned.get();
    if (!g_key_file_load_from_file(keys, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
        return std::nullopt;
    }
    if (const GText start(g_key_file_get_start_group(keys));
        start == nullptr || std::string_view(start.get()) != G_KEY_FILE_DESKTOP_GROUP) {
        return std::nullopt;
    }
    // A missing or malformed Hidden reads as false, so the entry stays.
    if (value(keys, G_KEY_FILE_DESKTOP_KEY_TYPE) != G_KEY_FILE_DESKTOP_TYPE_APPLICATION ||
        g_key_file_get_boolean(keys, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_HIDDEN,
                               nullptr)) {
        return std::nullopt;
    }
    DesktopEntry entry;
    entry.tryExec = value(keys, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC);
    if (!entry.tryExec.empty() && !installed(entry.tryExec)) {
        return std::nullopt;
    }
    // An entry without Exec is accepted, with its executable left empty; one whose Exec does not
    // split is rejected.
    if (const std::string exec = value(keys, G_KEY_FILE_DESKTOP_KEY_EXEC); !exec.empty()) {
        const auto program = execProgram(exec);
        if (!program || !installed(*program)) {
            return std::nullopt;
        }
        entry.executable = std::filesystem::path(*program).filename().string();
    }
    // Needs a fileName that ends in the suffix, which relist() has checked: "firefox-esr.desktop"
    // has 19 characters, and dropping 8 leaves "firefox-esr".
    entry.id = std::string(fileName.substr(0, fileName.size() - suffix.size()));
    entry.path = path.string();
    entry.name = localized(keys, G_KEY_FILE_DESKTOP_KEY_NAME);
    if (entry.name.empty()) {
        entry.name = entry.id;
    }
    entry.icon = localized(keys, G_KEY_FILE_DESKTOP_KEY_ICON);
    entry.startupWmClass = value(keys, G_KEY_FILE_DESKTOP_KEY_STARTUP_WM_CLASS);
    // Such an entry is kept, not rejected: listed() leaves it out, but byId() and byPath() still
    // find it.
    entry.noDisplay = g_key_file_get_boolean(keys, G_KEY_FILE_DESKTOP_GROUP,
                                             G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY, nullptr);
    return entry;
}

// Lists a folder again, parsing only the files whose stamp changed; true when anything did.
bool GioDesktopEntries::relist(Folder& folder) {
    std::vector<File> files;
    // A folder that cannot be opened yields no files, so the ones known before count as removed.
    if (std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.path.c_str()), ::closedir);
        directory != nullptr) {
        while (const dirent* item = ::readdir(directory.get())) {
            const std::string_view name = item->d_name;
            // The strict comparison leaves out a file named just ".desktop", whose ID would be
            // empty.
            if (name.size() > suffix.size() && name.ends_with(suffix)) {
                files.push_back(File{std::string(name), {}, false, std::nullopt});
            }
        }
    }
    // readdir() promises no order, and the walk below needs both lists sorted by name. The kept
    // files stay in this order and serve as the old list next time.
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.name < b.name; });

    bool changed = files.size() != folder.files.size();
    auto old = folder.files.begin();
    bool anyRecent = false;
    std::vector<File> kept;
    kept.reserve(files.size());
    for (File& file : files) {
        const std::filesystem::path path = folder.path / file.name;
        auto stamp = stampOf(path, file.recent);
        if (!stamp) {
            changed = true;  // vanished, or a dangling link
            continue;
        }
        file.stamp = *stamp;
        anyRecent = anyRecent || file.recent;
        // Both lists are walked once, side by side. With old a, c and new b, c, the step for b
        // passes a and stops at c, so b is parsed; c then finds its old self.
        while (old != folder.files.end() && old->name < file.name) {
            ++old;
        }
        // An equal stamp proves nothing if the file was recent when last looked at, so such a file
        // is parsed again. Otherwise the old entry can be moved out, since the old list is
        // replaced below.
        if (old != folder.files.end() && old->name == file.name && old->stamp == file.stamp &&
            !old->recent) {
            file.entry = std::move(old->entry);
        } else {
            file.entry = parse(path, file.name);
            // A file that was rewritten but parses to an equal entry is no change, which spares a
            // rebuild and a new generation.
            changed = changed || old == folder.files.end() || old->name != file.name ||
                      old->entry != file.entry;
        }
        kept.push_back(std::move(file));
    }
    folder.files = std::move(kept);
    // refresh() has just set folder.recent from the folder's own time. A recent file sets it as
    // well, so that the next refresh() comes back here even if the folder's stamp stays equal.
    folder.recent = folder.recent || anyRecent;
    return changed;
}

void GioDesktopEntries::refresh() {
    // A folder changed too lately to trust its stamp is looked at again whatever was reported.
    const bool recent = std::any_of(folders_.begin(), folders_.end(),
                                    [](const Folder& folder) { return folder.recent; });
    if (!recent && watch_.quiet())
        return;
    std::vector<std::filesystem::path> paths;
    paths.reserve(folders_.size());
    for (const Folder& folder : folders_)
        paths.push_back(folder.path);
    // Set before the folders are read, so that a change made during the reading does not fall into
    // a gap ahead of the watch.
    watch_.watch(paths);

    bool changed = false;
    for (Folder& folder : folders_) {
        bool recent = false;
        auto stamp = stampOf(folder.path, recent);
        if (stamp == folder.stamp && !folder.recent) {
            continue;
        }
        folder.stamp = stamp;
        folder.recent = recent;
        if (!stamp) {
            changed = changed || !folder.files.empty();
            folder.files.clear();
            continue;
        }
        // relist() stands on the left because || would skip it once an earlier folder had changed.
        changed = relist(folder) || changed;
    }
    if (changed) {
        rebuild();
        ++generation_;
    }
}

void GioDesktopEntries::rebuild() {
    entries_.clear();
    byId_.clear();
    byPath_.clear();
    // The views point into the file names held by folders_, which this function leaves untouched.
    std::unordered_set<std::string_view> seen;
    for (const Folder& folder : folders_) {
        for (const File& file : folder.files) {
            const std::string_view id =
                std::string_view(file.name).substr(0, file.name.size() - suffix.size());
            // The insert is tested first, so that a file without an entry claims its ID too.
            if (!seen.insert(id).second || !file.entry) {
                continue;
            }
            // Copied, not moved: relist() needs the folder's own entry for reuse and comparison.
            entries_.push_back(*file.entry);
        }
    }
    // Positions rather than pointers are stored, so the indexes stay right when the whole object
    // is moved, as readAhead() does.
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        byId_.emplace(entries_[index].id, index);
        byPath_.emplace(entries_[index].path, index);
    }
}

std::vector<const DesktopEntry*> GioDesktopEntries::listed() const {
    std::vector<const DesktopEntry*> shown;
    shown.reserve(entries_.size());
    for (const DesktopEntry& entry : entries_) {
        if (!entry.noDisplay) {
            shown.push_back(&entry);
        }
    }
    return shown;
}

const DesktopEntry* GioDesktopEntries::byId(std::string_view id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &entries_[found->second];
}

const DesktopEntry* GioDesktopEntries::byPath(std::string_view path) const {
    const auto found = byPath_.find(path);
    return found == byPath_.end() ? nullptr : &entries_[found->second];
}

std::future<GioDesktopEntries> readAhead(std::vector<std::filesystem::path> folders) {
    // std::launch::async starts the thread at once rather than at get(). Destroying the returned
    // future blocks until the refresh has ended.
    return std::async(std::launch::async, [folders = std::move(folders)]() mutable {
        GioDesktopEntries entries(std::move(folders));
        entries.refresh();
        return entries;
    });
}

}  // namespace orvane::platform
