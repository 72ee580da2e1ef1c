// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/fake_opening.h"

namespace orvane::platform {

std::string FakeOpening::expandTilde(std::string_view path) const {
    if (path == "~")
        return home;
    // Cuts only the tilde and keeps the slash: "~/notes" becomes "/home/tester/notes" with the
    // default home. A form such as "~other/notes" matches neither case and comes back unchanged.
    if (path.starts_with("~/"))
        return home + std::string(path.substr(1));
    return std::string(path);
}

std::optional<std::string> FakeOpening::defaultHandler(const std::string& mimeType) const {
    // Counted before the lookup, so questions without an answer count as well.
    ++handlerQuestions;
    const auto found = handlers.find(mimeType);
    if (found == handlers.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> FakeOpening::entryName(const std::string& desktopFilePath) const {
    const auto found = names.find(desktopFilePath);
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

}  // namespace orvane::platform
