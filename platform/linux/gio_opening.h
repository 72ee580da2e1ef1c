// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/opening.h"

namespace orvane::platform {

// Opening through GIO, never through a shell: a web address goes to the default handler of its
// scheme, a file or folder to the default handler of its content type, a desktop entry file is
// launched as that entry (its Exec run by GIO's rules). Every program started here gets the
// null device as its standard streams, so nothing it prints lands in Orvane's output, and none of
// Orvane's other descriptors. Nothing waits for the program.
class GioOpening final : public Opening {
  public:
    std::string expandTilde(std::string_view path) const override;
    void openUrl(const std::string& url) override;
    void openPath(const std::string& path) override;
    std::optional<std::string> defaultHandler(const std::string& mimeType) const override;

    // Read from the file with the desktop-entry rules (the user's language first); kept per path
    // until the file changes, as names are asked for at every redraw of a list.
    std::optional<std::string> entryName(const std::string& desktopFilePath) const override;

    // Launches a desktop entry file. The started process's id, or nothing when it did not start
    // or the entry was handed to a running program over D-Bus.
    std::optional<std::int64_t> launchEntry(const std::string& desktopFilePath);

  private:
    struct CachedName {
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t size = 0;
        std::optional<std::string> name;
    };
    mutable std::map<std::string, CachedName, std::less<>> names_;
};

}  // namespace orvane::platform
