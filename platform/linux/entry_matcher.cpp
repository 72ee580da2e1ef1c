// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/entry_matcher.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace orvane::platform {

namespace {

// Matches windows and processes to desktop entries through four lookup tables built in one go.
// index() copies the needed fields into entries_ and fills the tables with positions in that
// vector, so tables and vector must be rebuilt together. byIdentity(), byProgram() and byId() all
// go through lookUp(), which returns a copy of the entry. processPrograms() reads /proc to supply
// the names that byProgram() takes, and their order decides which match wins.
std::string lowerDashed(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        if (c == ' ')
            return '-';
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

std::string baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void EntryMatcher::index(const DesktopEntries& entries) {
    entries_.clear();
    byId_.clear();
    byLowerId_.clear();
    byStartupWmClass_.clear();
    byProgram_.clear();
    const auto& all = entries.entries();
    entries_.reserve(all.size());
    // The catalogue lists earlier folders first, so the first entry with a key wins.
    for (const DesktopEntry& entry : all) {
        // The position the entry is about to get, so it must be read before the push_back.
        const std::size_t at = entries_.size();
        entries_.push_back({entry.id, entry.path, entry.name, entry.icon});
        // emplace leaves an existing key alone, which is what lets the first entry win.
        byId_.emplace(entry.id, at);
        byLowerId_.emplace(lowerDashed(entry.id), at);
        if (!entry.startupWmClass.empty())
            byStartupWmClass_.emplace(entry.startupWmClass, at);
        // Hidden entries can still be found by ID or window class, but not by program, and they do
        // not make a program ambiguous for the listed ones.
        if (entry.noDisplay)
            continue;
        std::vector<std::string> programs;
        if (!entry.executable.empty())
            programs.push_back(baseName(entry.executable));
        if (!entry.tryExec.empty())
            programs.push_back(baseName(entry.tryExec));
        std::sort(programs.begin(), programs.end());
        programs.erase(std::unique(programs.begin(), programs.end()), programs.end());
        for (auto& program : programs) {
            // If entries 2 and 5 both start python3, the first stores 2 and the second turns it
            // into the ambiguous mark. A third finds the mark, which differs from its own position
            // too, and leaves it in place.
            const auto [found, added] = byProgram_.emplace(std::move(program), at);
            if (!added && found->second != at)
                found->second = ambiguous;
        }
    }
}

// Empty keys are refused here, so callers may pass window properties that were not set. The
// ambiguous check must come before the access, as the mark is no valid position.
std::optional<MatchedEntry> EntryMatcher::lookUp(const Index& index, const std::string& key) const {
    if (key.empty())
        return std::nullopt;
    const auto found = index.find(key);
    if (found == index.end() || found->second == ambiguous)
        return std::nullopt;
    return entries_[found->second];
}

std::optional<MatchedEntry> EntryMatcher::byIdentity(const WindowIdentity& identity) const {
    if (auto entry = lookUp(byId_, identity.gtkApplicationId))
        return entry;
    const std::array<const std::string*, 2> names{&identity.wmInstance, &identity.wmClass};
    for (const std::string* name : names) {
        if (auto entry = lookUp(byStartupWmClass_, *name))
            return entry;
    }
    // Desktop IDs are tried after both names have failed against StartupWMClass. An instance "My
    // App" is looked up as written, then as "my-app", before the class gets its turn.
    for (const std::string* name : names) {
        if (auto entry = lookUp(byId_, *name))
            return entry;
        if (auto entry = lookUp(byLowerId_, lowerDashed(*name)))
            return entry;
    }
    return std::nullopt;
}

std::optional<MatchedEntry> EntryMatcher::byProgram(
    const std::vector<std::string>& programs) const {
    for (const auto& program : programs) {
        if (auto entry = lookUp(byProgram_, program))
            return entry;
    }
    return std::nullopt;
}

std::optional<MatchedEntry> EntryMatcher::byId(std::string_view id) const {
    return lookUp(byId_, std::string(id));
}

std::vector<std::string> processPrograms(std::int64_t processId) {
    std::vector<std::string> programs;
    if (processId <= 0)
        return programs;
    const std::filesystem::path folder = "/proc/" + std::to_string(processId);
    std::error_code error;
    // Reading the link can fail, for instance for another user's process; the command line is
    // still tried.
    const auto executable = std::filesystem::read_symlink(folder / "exe", error);
    if (!error) {
        // A program replaced on disk while it runs (an upgrade) reads "name (deleted)".
        std::string name = executable.filename().string();
        constexpr std::string_view deleted = " (deleted)";
        // "tool (deleted)" has 14 characters and the mark 10, which leaves "tool".
        if (name.ends_with(deleted))
            name.erase(name.size() - deleted.size());
        programs.push_back(std::move(name));
    }

    std::ifstream file(folder / "cmdline", std::ios::binary);
    const std::string commandLine{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::string_view> arguments;
    // Arguments are separated by null characters. For "python3", null, "/usr/bin/tool", null, the
    // ends are 7 and 21, and the next start, 22, equals the size and stops the loop. Without a
    // final null, the end falls back to the size. The views point into commandLine.
    for (std::size_t start = 0; start < commandLine.size();) {
        const auto end = std::min(commandLine.find('\0', start), commandLine.size());
        arguments.emplace_back(commandLine.data() + start, end - start);
        start = end + 1;
    }
    if (!arguments.empty() && !arguments[0].empty())
        programs.push_back(baseName(arguments[0]));
    // Only an absolute path counts as a script here; an option such as "-m" or a relative path is
    // passed over.
    if (arguments.size() > 1 && arguments[1].starts_with('/'))
        programs.push_back(baseName(arguments[1]));

    // Duplicates are removed without sorting, because the order ranks the names for byProgram().
    std::vector<std::string> unique;
    for (auto& program : programs) {
        if (!program.empty() && std::find(unique.begin(), unique.end(), program) == unique.end())
            unique.push_back(std::move(program));
    }
    return unique;
}

}  // namespace orvane::platform
