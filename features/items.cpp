// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/items.h"

#include <algorithm>
#include <optional>

#include "core/store.h"
#include "features/text.h"
#include "platform/opening.h"
#include "platform/url.h"

namespace orvane::items {
namespace {

// Stores pins and groups, and turns an item's text into an action or a label. Each write copies
// the state, changes the copy and hands it to save(); pin() and unpin() start from the list pins()
// yields, defaults included. Opening and naming ask webAddress() first and treat what it rejects
// as a path, while openOrActivate() looks for a running application before it opens anything.
constexpr std::string_view entrySuffix = ".desktop";
constexpr std::string_view bundleSuffix = ".app";

// The parsed address when the text is one with the scheme exactly "http" or "https".
std::optional<platform::ParsedUrl> webAddress(const platform::UrlParser& urls,
                                              std::string_view text) {
    auto parsed = urls.parse(text);
    // Text that parses under another scheme is rejected as well, so open() hands "mailto:a" to
    // openPath() rather than to openUrl().
    if (!parsed || (parsed->scheme != "https" && parsed->scheme != "http"))
        return std::nullopt;
    return parsed;
}

void storePins(OrvaneStore& store, std::vector<std::string> list) {
    OrvaneState copy = store.state().get();
    // Assigning makes pinned present even for an empty list, and from then on pins() returns it
    // without asking for the handlers.
    copy.pinned = std::move(list);
    store.save(std::move(copy));
}

}  // namespace

std::vector<std::string> pins(const OrvaneState& state, const platform::Opening& opening) {
    if (state.pinned)
        return *state.pinned;
    std::vector<std::string> defaults;
    for (const auto type : {folderHandlerType, browserHandlerType}) {
        auto handler = opening.defaultHandler(std::string(type));
        // One program may handle both; a pin list never holds an item twice.
        if (handler && !handler->empty() && std::ranges::find(defaults, *handler) == defaults.end())
            defaults.push_back(std::move(*handler));
    }
    return defaults;
}

void pin(OrvaneStore& store, const platform::Opening& opening, const std::string& item) {
    auto list = pins(store.state().get(), opening);
    if (std::ranges::find(list, item) != list.end())
        return;
    list.push_back(item);
    storePins(store, std::move(list));
}

void unpin(OrvaneStore& store, const platform::Opening& opening, const std::string& item) {
    auto list = pins(store.state().get(), opening);
    // With defaults A and B and nothing stored, unpinning B stores just A; erasing from
    // state.pinned alone would find nothing to remove.
    std::erase(list, item);
    storePins(store, std::move(list));
}

void putGroup(OrvaneStore& store, const Group& group) {
    if (text::isBlank(group.name))
        return;
    OrvaneState copy = store.state().get();
    // Only the first group with the id is replaced, whereas deleteGroup() removes them all.
    const auto same = std::ranges::find(copy.groups, group.id, &Group::id);
    if (same != copy.groups.end())
        *same = group;
    else
        copy.groups.push_back(group);
    store.save(std::move(copy));
}

void deleteGroup(OrvaneStore& store, const Uuid& id) {
    OrvaneState copy = store.state().get();
    std::erase_if(copy.groups, [&](const Group& group) { return group.id == id; });
    store.save(std::move(copy));
}

bool isWebsite(const platform::UrlParser& urls, std::string_view text) {
    // The host test is made here and not in webAddress(), so open() still sends an address without
    // a host to openUrl().
    const auto address = webAddress(urls, text);
    return address && !address->host.empty();
}

void open(platform::Opening& opening, const platform::UrlParser& urls, const std::string& item) {
    if (webAddress(urls, item)) {
        opening.openUrl(item);
        return;
    }
    opening.openPath(opening.expandTilde(item));
}

const platform::RunningApp* runningApp(const std::vector<platform::RunningApp>& running,
                                       std::string_view item) {
    const auto found = std::ranges::find_if(running, [&](const platform::RunningApp& app) {
        return app.desktopFilePath && *app.desktopFilePath == item;
    });
    // The result points into running, so it holds only while that vector lives unchanged.
    return found == running.end() ? nullptr : &*found;
}

void openOrActivate(platform::Opening& opening, const platform::UrlParser& urls,
                    platform::Applications& applications,
                    const std::vector<platform::RunningApp>& running, const std::string& item) {
    if (const platform::RunningApp* app = runningApp(running, item)) {
        applications.activate(app->processId);
        return;
    }
    open(opening, urls, item);
}

std::string display(const platform::Opening& opening, const platform::UrlParser& urls,
                    std::string_view item) {
    if (const auto address = webAddress(urls, item))
        return address->host.empty() ? std::string(item) : address->host;

    const std::string_view component = lastPathComponent(item);
    if (component.ends_with(entrySuffix)) {
        // The entry is read at the expanded path, while the suffix test and the fallback name use
        // the item as written.
        const auto name = opening.entryName(opening.expandTilde(item));
        if (name && !name->empty())
            return *name;
        return std::string(component.substr(0, component.size() - entrySuffix.size()));
    }
    if (component.ends_with(bundleSuffix))
        return std::string(component.substr(0, component.size() - bundleSuffix.size()));
    return std::string(component);
}

std::string_view lastPathComponent(std::string_view path) {
    // For "/a/b/" end is 3, the trimmed path is "/a/b", its last slash is at 2 and "b" remains.
    // The result is a view into path, whose text must outlive it.
    const auto end = path.find_last_not_of('/');
    // Here the path is empty or nothing but slashes: "//" gives "/", an empty path stays empty.
    if (end == std::string_view::npos)
        return path.empty() ? path : path.substr(0, 1);
    const auto trimmedPath = path.substr(0, end + 1);
    const auto slash = trimmedPath.rfind('/');
    return slash == std::string_view::npos ? trimmedPath : trimmedPath.substr(slash + 1);
}

}  // namespace orvane::items
