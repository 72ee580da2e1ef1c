// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::platform {

// One application entry of the application folders, as parsed once from its file.
struct DesktopEntry {
    std::string id;              // the desktop file ID without ".desktop", e.g. "firefox-esr"
    std::string path;            // absolute path of the file
    std::string name;            // localized Name; the ID when the file has none
    std::string icon;            // Icon as written: a theme name or an absolute path; may be empty
    std::string startupWmClass;  // StartupWMClass; may be empty
    std::string executable;      // base name of the program Exec runs ("xterm"); may be empty
    std::string tryExec;         // TryExec as written; may be empty
    bool noDisplay = false;      // present for matching, but not listed

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

// The application entries of the four application folders ($XDG_DATA_HOME/applications,
// /usr/local/share/applications, /usr/share/applications,
// /var/lib/flatpak/exports/share/applications), one level deep, names ending in ".desktop".
// An entry in an earlier folder shadows the entries with the same ID in later folders; a Hidden
// entry shadows them too and is itself left out. Files that are not applications are left out.
//
// Asking is cheap: refresh() looks at the folders' modification times and re-reads only the
// folders that changed; a file is parsed again only when it changed. References and pointers
// returned stay valid until the next refresh().
class DesktopEntries {
  public:
    virtual ~DesktopEntries() = default;

    // Brings the catalogue up to date with the folders.
    virtual void refresh() = 0;

    // Grows whenever a refresh changed the entries, so callers know when to drop their caches.
    virtual std::uint64_t generation() const = 0;

    // Every entry in effect, NoDisplay ones included: the folders in order, each by file name.
    virtual const std::vector<DesktopEntry>& entries() const = 0;

    // The entries a launcher lists: those without NoDisplay, in the order of entries().
    virtual std::vector<const DesktopEntry*> listed() const = 0;

    // Lookups among entries(); nullptr when there is none.
    virtual const DesktopEntry* byId(std::string_view id) const = 0;
    virtual const DesktopEntry* byPath(std::string_view path) const = 0;
};

}  // namespace orvane::platform
