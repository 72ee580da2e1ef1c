// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/desktop_entries.h"

namespace orvane::platform {

// What a window says about the application it belongs to.
struct WindowIdentity {
    std::string gtkApplicationId;  // _GTK_APPLICATION_ID
    std::string wmInstance;        // WM_CLASS, first part
    std::string wmClass;           // WM_CLASS, second part
};

// The part of a desktop entry that a running application shows.
struct MatchedEntry {
    std::string id;
    std::string path;
    std::string name;
    std::string icon;

    friend bool operator==(const MatchedEntry&, const MatchedEntry&) = default;
};

// Finds the desktop entry of a running application, the way docks and GNOME's window tracker
// do: by the GTK application ID, then WM_CLASS (instance, then class) against StartupWMClass,
// then WM_CLASS against desktop IDs (as written, then lower-cased with spaces as dashes), and
// last by the program the process runs against the programs entries start. A program that
// several listed entries start (an interpreter, a wrapper) matches none of them.
class EntryMatcher {
  public:
    // Takes the entries of the catalogue as they are now; call again after it changed.
    void index(const DesktopEntries& entries);

    std::optional<MatchedEntry> byIdentity(const WindowIdentity& identity) const;

    // programs: base names of the process's executable and command line, most telling first.
    std::optional<MatchedEntry> byProgram(const std::vector<std::string>& programs) const;

    std::optional<MatchedEntry> byId(std::string_view id) const;

  private:
    using Index = std::unordered_map<std::string, std::size_t>;
    static constexpr std::size_t ambiguous = static_cast<std::size_t>(-1);

    std::optional<MatchedEntry> lookUp(const Index& index, const std::string& key) const;

    std::vector<MatchedEntry> entries_;
    Index byId_;
    Index byLowerId_;
    Index byStartupWmClass_;
    Index byProgram_;
};

// The base names by which a process may be known to desktop entries: its executable, its first
// argument and, for a script run by an interpreter, the script. Empty when /proc does not say.
std::vector<std::string> processPrograms(std::int64_t processId);

}  // namespace orvane::platform
