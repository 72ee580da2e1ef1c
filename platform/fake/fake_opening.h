// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/opening.h"

namespace orvane::platform {

// Records what was opened instead of opening it; default handlers and entry names are knobs.
class FakeOpening final : public Opening {
  public:
    std::string expandTilde(std::string_view path) const override;
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    void openPath(const std::string& path) override { openedPaths.push_back(path); }
    std::optional<std::string> defaultHandler(const std::string& mimeType) const override;
    std::optional<std::string> entryName(const std::string& desktopFilePath) const override;

    std::string home = "/home/tester";
    std::map<std::string, std::string> handlers;  // MIME type -> desktop entry path
    std::map<std::string, std::string> names;     // desktop entry path -> Name
    std::vector<std::string> openedUrls;
    std::vector<std::string> openedPaths;
    mutable int handlerQuestions = 0;
};

}  // namespace orvane::platform
