// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/icons.h"

#include <glib.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStringList>
#include <memory>

namespace orvane::platform {

namespace {

// Finds icons for names, desktop entry files and other paths through Qt's icon theme, once
// setUpIconTheme() has set the theme names and search folders. forPath() hands desktop entry files
// to forEntry(), which passes their Icon value to named(), and looks up other paths by content
// type. A null icon means not found and sends the caller on to its next choice. forEntry() keeps
// its results in entries_ until the file's time or size changes.
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// The names are in order of preference. Empty ones are skipped, so a caller can pass an empty
// string for a choice that does not apply.
QIcon themed(std::initializer_list<QString> names) {
    for (const QString& name : names) {
        if (!name.isEmpty()) {
            QIcon icon = QIcon::fromTheme(name);
            if (!icon.isNull()) {
                return icon;
            }
        }
    }
    return {};
}

// The Icon key of a desktop entry file, in the user's language where it has one.
std::string entryIconName(const std::string& path) {
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> keys(g_key_file_new(), g_key_file_free);
    if (!g_key_file_load_from_file(keys.get(), path.c_str(), G_KEY_FILE_NONE, nullptr)) {
        return {};
    }
    char* value = g_key_file_get_locale_string(keys.get(), G_KEY_FILE_DESKTOP_GROUP,
                                               G_KEY_FILE_DESKTOP_KEY_ICON, nullptr, nullptr);
    // Copied before g_free() releases the value. A missing key gives an empty name, which named()
    // answers with a null icon.
    std::string name = value == nullptr ? "" : value;
    g_free(value);
    return name;
}

}  // namespace

void setUpIconTheme() {
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor")) {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));

    // QStandardPaths::GenericDataLocation: $XDG_DATA_HOME, then $XDG_DATA_DIRS.
    const QStringList dataFolders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    QStringList themes = QIcon::themeSearchPaths();
    QStringList pixmaps = QIcon::fallbackSearchPaths();
    const auto add = [](QStringList& list, const QString& folder) {
        // Folders that are missing or already listed are left out, so the fixed /usr/share folders
        // below add nothing when the data folders include them.
        if (!list.contains(folder) && QFileInfo(folder).isDir()) {
            list.append(folder);
        }
    };
    for (const QString& folder : dataFolders) {
        add(themes, folder + QStringLiteral("/icons"));
        add(pixmaps, folder + QStringLiteral("/pixmaps"));
    }
    add(themes, QStringLiteral("/usr/share/icons"));
    add(pixmaps, QStringLiteral("/usr/share/pixmaps"));
    QIcon::setThemeSearchPaths(themes);
    QIcon::setFallbackSearchPaths(pixmaps);
}

QIcon Icons::named(const std::string& iconName) const {
    if (iconName.empty()) {
        return {};
    }
    const QString name = qt(iconName);
    if (name.startsWith(QLatin1Char('/'))) {
        // QIcon loads a file on demand and need not be null for a missing one; this check gives
        // forEntry() the null icon its fallback depends on.
        return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    }
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull()) {
        // Some entries name a file ("app.png") rather than an icon.
        const QString stem = QFileInfo(name).completeBaseName();
        // The full name was tried first because a dot may belong to it, as in "org.example.App".
        // Here "app.png" becomes "app"; a name without a dot is not looked up twice.
        if (stem != name) {
            icon = QIcon::fromTheme(stem);
        }
    }
    return icon;
}

QIcon Icons::forEntry(const std::string& desktopFilePath) const {
    struct stat status {};
    if (::stat(desktopFilePath.c_str(), &status) != 0) {
        entries_.erase(desktopFilePath);
        return themed({QStringLiteral("application-x-executable")});
    }
    const auto cached = entries_.find(desktopFilePath);
    if (cached != entries_.end() && cached->second.modifiedSeconds == status.st_mtim.tv_sec &&
        cached->second.modifiedNanoseconds == status.st_mtim.tv_nsec &&
        cached->second.size == status.st_size) {
        return cached->second.icon;
    }
    QIcon icon = named(entryIconName(desktopFilePath));
    if (icon.isNull()) {
        // The generic icon is cached like a found one, so an entry without a usable icon is not
        // read again at each call.
        icon = themed({QStringLiteral("application-x-executable")});
    }
    entries_.insert_or_assign(
        desktopFilePath,
        CachedEntry{status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size, icon});
    return icon;
}

QIcon Icons::forPath(const std::string& path) const {
    // The file check sends a folder whose name ends in ".desktop" on to the content type lookup.
    if (path.ends_with(".desktop") && QFileInfo(qt(path)).isFile()) {
        return forEntry(path);
    }
    const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(qt(path));
    const bool folder = type.name() == QLatin1String("inode/directory");
    // From the exact type to the general: a PNG tries "image-png", then "image-x-generic", then
    // the plain file icons.
    return themed({type.iconName(), type.genericIconName(),
                   folder ? QStringLiteral("folder") : QString(), QStringLiteral("text-x-generic"),
                   QStringLiteral("unknown")});
}

}  // namespace orvane::platform
