// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop_entries.h"

namespace orvane::platform {

// An entry as a system folder would hold it, named and iconed after its ID.
inline DesktopEntry sampleEntry(std::string id, std::string startupWmClass = {},
                                std::string executable = {}, bool noDisplay = false) {
    DesktopEntry entry;
    entry.path = "/usr/share/applications/" + id + ".desktop";
    entry.name = "Name of " + id;
    entry.icon = id + "-icon";
    // The ID is moved only here, after the path, name and icon have been built from it; moved any
    // earlier, they would read a moved-from string. An ID of "editor" gives
    // "/usr/share/applications/editor.desktop", "Name of editor" and "editor-icon".
    entry.id = std::move(id);
    entry.startupWmClass = std::move(startupWmClass);
    entry.executable = std::move(executable);
    entry.noDisplay = noDisplay;
    return entry;
}

// Entries set by the test. Changing them and calling changed() is what a refresh that found new
// files does.
class FakeDesktopEntries final : public DesktopEntries {
  public:
    void refresh() override { ++refreshes; }
    std::uint64_t generation() const override { return generation_; }
    const std::vector<DesktopEntry>& entries() const override { return all; }
    // The pointers lead into `all`, so adding or removing entries there can leave an earlier
    // result dangling. Ask again after such a change.
    std::vector<const DesktopEntry*> listed() const override {
        std::vector<const DesktopEntry*> shown;
        for (const auto& entry : all)
            if (!entry.noDisplay)
                shown.push_back(&entry);
        return shown;
    }
    // Searches in the order of `all`, so the first of two entries with the same ID wins. Entries
    // with noDisplay set are found here too, although listed() leaves them out.
    const DesktopEntry* byId(std::string_view id) const override {
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const DesktopEntry& entry) { return entry.id == id; });
        return found == all.end() ? nullptr : &*found;
    }
    const DesktopEntry* byPath(std::string_view path) const override {
        const auto found = std::find_if(
            all.begin(), all.end(), [&](const DesktopEntry& entry) { return entry.path == path; });
        return found == all.end() ? nullptr : &*found;
    }

    // Moves the generation by one; refresh() only counts its calls and leaves it alone, so a test
    // that edits `all` has to call this itself.
    void changed() { ++generation_; }

    std::vector<DesktopEntry> all;
    int refreshes = 0;

  private:
    std::uint64_t generation_ = 1;
};

}  // namespace orvane::platform
