// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::platform {

// Opening items in other applications and naming desktop entries. Nothing here waits for the
// opened program; failures are silent.
class Opening {
  public:
    virtual ~Opening() = default;

    // "~" and "~/..." become the home folder; other text is returned unchanged.
    virtual std::string expandTilde(std::string_view path) const = 0;

    // Opens a web address with the default browser.
    virtual void openUrl(const std::string& url) = 0;

    // Opens a file or folder with its default handler; a desktop entry file is launched instead.
    virtual void openPath(const std::string& path) = 0;

    // The absolute path of the desktop entry that handles a MIME type by default
    // ("inode/directory", "x-scheme-handler/https"), if the system has one.
    virtual std::optional<std::string> defaultHandler(const std::string& mimeType) const = 0;

    // The localized Name of a desktop entry file, if it is one and has a name.
    virtual std::optional<std::string> entryName(const std::string& desktopFilePath) const = 0;
};

}  // namespace orvane::platform
