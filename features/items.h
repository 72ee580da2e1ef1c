// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "core/uuid.h"
#include "platform/applications.h"

namespace orvane {

class OrvaneStore;

namespace platform {
class Opening;
class UrlParser;
}  // namespace platform

// Pins, groups and their items. An item is one text, compared exactly (no case folding, no path
// normalisation): a website address with the scheme "http" or "https" and a host, or an absolute
// path; an application is the path of its desktop entry file ("….desktop").
namespace items {

inline constexpr std::string_view folderHandlerType = "inode/directory";
inline constexpr std::string_view browserHandlerType = "x-scheme-handler/https";

// The pin list in effect: the stored one when present (also when empty), else the default pins,
// the desktop entries of the system's file manager and browser, where it has them. The defaults
// are asked for on every call, so a change of the default browser shows at once.
std::vector<std::string> pins(const OrvaneState& state, const platform::Opening& opening);

// Appends the item unless it is pinned already (then nothing is saved). Pinning also writes the
// default pins when none were stored.
void pin(OrvaneStore& store, const platform::Opening& opening, const std::string& item);

// Drops every entry equal to the item and saves the rest, also when nothing was removed: the
// defaults never come back once a list is stored.
void unpin(OrvaneStore& store, const platform::Opening& opening, const std::string& item);

// Replaces the group with the same id in place, or appends it. A group whose name is blank is
// ignored. The group is stored as given: its name is not trimmed, its items are not checked.
void putGroup(OrvaneStore& store, const Group& group);

// Removes every group with that id; saves also when none matched.
void deleteGroup(OrvaneStore& store, const Uuid& id);

// Whether the text names a website item: it parses, its scheme is exactly "http" or "https",
// and it has a host.
bool isWebsite(const platform::UrlParser& urls, std::string_view text);

// Opens any item: an address with the scheme exactly "http" or "https" in the default browser,
// anything else as a path with a leading "~" expanded (a desktop entry launches its program).
// Failures are silent; nothing is stored.
void open(platform::Opening& opening, const platform::UrlParser& urls, const std::string& item);

// The running application of an item: the first of running whose desktop entry is exactly the
// item. It lights a pin's running mark; nothing for an item that no running application has.
const platform::RunningApp* runningApp(const std::vector<platform::RunningApp>& running,
                                       std::string_view item);

// What a click on an item does, on the bar, in a group and in the launcher: an application that
// runs comes forward (launching its entry again would start a second copy); any other item opens.
void openOrActivate(platform::Opening& opening, const platform::UrlParser& urls,
                    platform::Applications& applications,
                    const std::vector<platform::RunningApp>& running, const std::string& item);

// The name shown for an item: the host of a web address (the whole text when it has none), the
// desktop entry's Name (else its file name without ".desktop"), otherwise the last path
// component, without a trailing ".app".
std::string display(const platform::Opening& opening, const platform::UrlParser& urls,
                    std::string_view item);

// The last component of a path, ignoring trailing "/": "/a/b/" gives "b", "/" gives "/".
std::string_view lastPathComponent(std::string_view path);

}  // namespace items
}  // namespace orvane
