// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <cstdint>
#include <map>
#include <string>

namespace orvane::platform {

// Makes theme icons findable on any session. Call once, after the QGuiApplication exists. A
// session that names no icon theme (no desktop running, or a bare window manager) leaves Qt with
// "hicolor", which holds almost nothing: "Adwaita" is used then, "hicolor" behind it. Qt's own
// search paths stay, and the XDG icon folders are added for platforms that know none (the
// offscreen one); non-theme icons are looked up in the pixmaps folders.
void setUpIconTheme();

// Icons for the paths that the bar and the launcher show, from the icon theme. SVG icons need
// Qt's SVG icon engine, which is a plugin (package libqt6svg6).
class Icons {
  public:
    // An Icon value of a desktop entry: a theme name, a file name in a pixmaps folder, or an
    // absolute path. A null icon when nothing is found.
    QIcon named(const std::string& iconName) const;

    // The icon of a desktop entry file; the generic program icon when it names none or an
    // unknown one. Kept per path until the file changes.
    QIcon forEntry(const std::string& desktopFilePath) const;

    // A desktop entry file's icon, else the icon of the path's content type (folders get the
    // folder icon); a generic file icon when the theme has neither.
    QIcon forPath(const std::string& path) const;

  private:
    struct CachedEntry {
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t size = 0;
        QIcon icon;
    };
    mutable std::map<std::string, CachedEntry, std::less<>> entries_;
};

}  // namespace orvane::platform
