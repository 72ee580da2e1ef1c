// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/gio_opening.h"

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace orvane::platform {

namespace {

// Starts programs for addresses, paths and desktop entry files through GIO, and looks up default
// handlers and entry names. openUrl() and openPath() find a handler and launchEntry() loads the
// entry itself; what they find goes to launch(), which sets the streams and collects the process
// id. When no handler or entry is found, nothing is started. entryName() goes its own way: it
// reads the key file directly and keeps the result in names_ until the file's time or size
// changes.
struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};
template <class T>
using GObjectPointer = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(gpointer pointer) const { g_free(pointer); }
};
using GText = std::unique_ptr<char, GFree>;

std::string homeFolder() {
    // An empty HOME counts as unset, and the user database is asked instead.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    // getpwuid_r() puts the strings that entry points to in this buffer, so pw_dir must be copied
    // into the result before the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/";
}

// Called for each process GIO spawns; if one launch spawns several, the last id remains.
void recordPid(GDesktopAppInfo* /*info*/, GPid pid, gpointer launched) {
    *static_cast<std::optional<std::int64_t>*>(launched) = pid;
}

// Starts a program with these URIs (or none). Desktop entries start with the null device as
// their streams; a program found some other way (none on Linux today) starts as GIO likes.
std::optional<std::int64_t> launch(GAppInfo* application, const std::vector<std::string>& uris) {
    GList* list = nullptr;
    // Prepending in reverse keeps the order without walking the list each time: for a, b it adds
    // b, then a in front. The nodes borrow their text from uris, so g_list_free() frees the nodes
    // alone.
    for (auto uri = uris.rbegin(); uri != uris.rend(); ++uri) {
        list = g_list_prepend(list, const_cast<char*>(uri->c_str()));
    }
    std::optional<std::int64_t> launched;
    if (G_IS_DESKTOP_APP_INFO(application)) {
        // Opened for reading and writing, one descriptor serves as input, output and error.
        // Close-on-exec keeps the extra descriptor itself out of the program, while its copies on
        // the three streams stay open.
        const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        g_desktop_app_info_launch_uris_as_manager_with_fds(
            G_DESKTOP_APP_INFO(application), list, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
            recordPid, &launched, nothing, nothing, nothing, nullptr);
        if (nothing >= 0) {
            ::close(nothing);
        }
    } else {
        // This call reports no process id, so the result stays empty even when the program starts.
        g_app_info_launch_uris(application, list, nullptr, nullptr);
    }
    g_list_free(list);
    return launched;
}

}  // namespace

std::string GioOpening::expandTilde(std::string_view path) const {
    if (path == "~") {
        return homeFolder();
    }
    // Another user's home, as in "~name/file", is not expanded and comes back unchanged.
    if (path.starts_with("~/")) {
        std::string home = homeFolder();
        // The rest of the path brings its own slash: "/home/a/" and "~/x" give "/home/a/x", and a
        // home of "/" gives "/x" rather than "//x".
        if (home.ends_with('/')) {
            home.pop_back();
        }
        return home + std::string(path.substr(1));
    }
    return std::string(path);
}

void GioOpening::openUrl(const std::string& url) {
    // Text without a scheme, such as "example.org/page", gives null and opens nothing.
    const GText scheme(g_uri_parse_scheme(url.c_str()));
    if (scheme == nullptr) {
        return;
    }
    const GObjectPointer<GAppInfo> handler(g_app_info_get_default_for_uri_scheme(scheme.get()));
    if (handler != nullptr) {
        launch(handler.get(), {url});
    }
}

void GioOpening::openPath(const std::string& path) {
    // Relative paths are ignored rather than resolved against the working directory, so a "~" has
    // to go through expandTilde() first.
    if (path.empty() || path.front() != '/') {
        return;
    }
    if (path.ends_with(".desktop") && launchEntry(path)) {
        return;
    }
    const GObjectPointer<GFile> file(g_file_new_for_path(path.c_str()));
    const GObjectPointer<GAppInfo> handler(
        g_file_query_default_handler(file.get(), nullptr, nullptr));
    if (handler == nullptr) {
        return;
    }
    const GText uri(g_file_get_uri(file.get()));
    launch(handler.get(), {uri.get()});
}

std::optional<std::int64_t> GioOpening::launchEntry(const std::string& desktopFilePath) {
    const GObjectPointer<GDesktopAppInfo> entry(
        g_desktop_app_info_new_from_filename(desktopFilePath.c_str()));
    if (entry == nullptr) {
        return std::nullopt;
    }
    return launch(G_APP_INFO(entry.get()), {});
}

std::optional<std::string> GioOpening::defaultHandler(const std::string& mimeType) const {
    const GObjectPointer<GAppInfo> handler(
        g_app_info_get_default_for_type(mimeType.c_str(), false));
    if (handler == nullptr || !G_IS_DESKTOP_APP_INFO(handler.get())) {
        return std::nullopt;
    }
    // The handler owns this string, so it is copied into the result before the handler is
    // released.
    const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(handler.get()));
    if (file == nullptr) {
        return std::nullopt;
    }
    return std::string(file);
}

std::optional<std::string> GioOpening::entryName(const std::string& desktopFilePath) const {
    struct stat status {};
    if (::stat(desktopFilePath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        // Dropping the name keeps removed files from staying in the map.
        names_.erase(desktopFilePath);
        return std::nullopt;
    }
    const CachedName stamp{status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size, {}};
    if (const auto cached = names_.find(desktopFilePath);
        cached != names_.end() && cached->second.modifiedSeconds == stamp.modifiedSeconds &&
        cached->second.modifiedNanoseconds == stamp.modifiedNanoseconds &&
        cached->second.size == stamp.size) {
        return cached->second.name;
    }
    // The key file alone, not GDesktopAppInfo: a pinned entry whose program has been removed
    // still has its name.
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> keys(g_key_file_new(), g_key_file_free);
    // Stays empty when the file cannot be read or has no name. That result is stored too, so the
    // file is not parsed again until it changes.
    std::optional<std::string> name;
    if (g_key_file_load_from_file(keys.get(), desktopFilePath.c_str(), G_KEY_FILE_NONE, nullptr)) {
        const GText value(g_key_file_get_locale_string(
            keys.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME, nullptr, nullptr));
        if (value != nullptr && value.get()[0] != '\0') {
            name = value.get();
        }
    }
    CachedName entry = stamp;
    entry.name = name;
    // names_ changes here although the method is const, and there is no lock: calls on one object
    // must not overlap between threads.
    names_.insert_or_assign(desktopFilePath, std::move(entry));
    return name;
}

}  // namespace orvane::platform
