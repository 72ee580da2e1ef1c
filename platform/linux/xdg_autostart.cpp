// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/xdg_autostart.h"

#include <glib.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/linux/self_path.h"

namespace orvane::platform {

namespace {

// Controls whether a desktop session starts the program at login by reading and writing desktop
// entry files. The environment supplies the folders and program path, and nothing about the
// entries is cached, so each query looks at the files again. A query lets the user's entry decide
// first, then the first system folder that holds one. A change touches only the user's entry,
// which either replaces or overrides the system's. Entry text is built in two layers: the command
// is quoted for Exec, then escaped as a key file string.
struct KeyFileFree {
    void operator()(GKeyFile* keys) const { g_key_file_free(keys); }
};

// A value of type string: backslash and control characters escaped.
std::string stringValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    // Key file parsers drop blanks after the equals sign, so a leading space has to be written as
    // \s to survive. Later spaces are kept as they are: " a b" becomes "\sa b".
    if (!escaped.empty() && escaped.front() == ' ')
        escaped.replace(0, 1, "\\s");
    return escaped;
}

// The program as Exec's one argument: as it is when it holds only plain path characters, else
// in double quotes with " ` $ \ escaped; a literal % is written %%. The value's own escaping
// comes on top.
std::string execValue(std::string_view program) {
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    };
    bool quote = false;
    for (const char c : program)
        quote = quote || !plain(c);
    std::string argument = quote ? "\"" : "";
    for (const char c : program) {
        // This is the quoting layer only; stringValue then doubles each backslash added here.
        // /opt/a$b becomes "/opt/a\$b" here and "/opt/a\\$b" in the file, and one backslash in the
        // path ends up as four.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            argument += '\\';
        argument += c;
        // A single % would start a field code such as %u, so 50% is written 50%%.
        if (c == '%')
            argument += '%';
    }
    if (quote)
        argument += '"';
    return stringValue(argument);
}

std::filesystem::path configHomeFromEnvironment() {
    // A relative or empty value is treated like an unset one.
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value != nullptr && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home == nullptr ? "/" : home) / ".config";
}

std::vector<std::filesystem::path> configDirsFromEnvironment() {
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    std::string_view list = value == nullptr ? "" : value;
    std::vector<std::filesystem::path> dirs;
    while (!list.empty()) {
        const auto end = list.find(':');
        const std::string_view dir = list.substr(0, end);
        // Empty and relative parts are dropped: "/a::b:/c" gives /a and /c.
        if (!dir.empty() && dir.front() == '/')
            dirs.emplace_back(dir);
        // The last part has no colon after it; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    // Reached also when the variable is set but holds no absolute path.
    if (dirs.empty())
        dirs.emplace_back("/etc/xdg");
    return dirs;
}

// Whether a session would start this entry: it parses, has a command, and is neither hidden nor
// switched off.
bool switchedOn(const std::filesystem::path& entry) {
    const std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
    if (!g_key_file_load_from_file(keys.get(), entry.c_str(), G_KEY_FILE_NONE, nullptr) ||
        !g_key_file_has_key(keys.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC,
                            nullptr))
        return false;
    // GLib returns FALSE both for a false value and for a failed read, so only the error tells
    // them apart. A key that is missing or not a boolean takes the given default: it neither hides
    // the entry nor switches it off.
    const auto flag = [&keys](const char* key, bool absent) {
        GError* error = nullptr;
        const bool value =
            g_key_file_get_boolean(keys.get(), G_KEY_FILE_DESKTOP_GROUP, key, &error) != FALSE;
        if (error != nullptr) {
            g_error_free(error);
            return absent;
        }
        return value;
    };
    return !flag(G_KEY_FILE_DESKTOP_KEY_HIDDEN, false) && flag("X-GNOME-Autostart-enabled", true);
}

}  // namespace

// The Files object is held by reference and must outlive this one.
XdgAutostart::XdgAutostart(Files& files, Places places)
    : files_(files), places_(std::move(places)) {}

XdgAutostart::Places XdgAutostart::placesFromEnvironment() {
    return {configHomeFromEnvironment(), configDirsFromEnvironment(), runningExecutable()};
}

std::filesystem::path XdgAutostart::userEntry() const {
    return places_.configHome / "autostart" / entryName;
}

// Exec is a command line and needs quoting, while TryExec is a bare path and gets string escaping
// only. For "/opt/my app/x" Exec has double quotes around the path and TryExec has none.
std::string XdgAutostart::entryText(const std::string& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orvane\n"
           "Comment=A floating taskbar with reminders, coins and pets\n"
           "Exec=" +
           execValue(program) +
           "\n"
           "TryExec=" +
           stringValue(program) +
           "\n"
           "Icon=app.orvane.Orvane\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

// There is no Exec key, so switchedOn already reports this entry as off before it looks at Hidden.
std::string XdgAutostart::hiddenEntryText() {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orvane\n"
           "Hidden=true\n";
}

bool XdgAutostart::enabled() const {
    // An existing user entry settles the answer even when it is hidden or does not parse; the
    // system folders are then not consulted.
    if (files_.exists(userEntry()))
        return switchedOn(userEntry());
    for (const std::filesystem::path& dir : places_.configDirs) {
        const std::filesystem::path entry = dir / "autostart" / entryName;
        // The first folder with an entry decides, so one that is off there masks one that is on in
        // a later folder.
        if (files_.exists(entry))
            return switchedOn(entry);
    }
    return false;
}

void XdgAutostart::setEnabled(bool on) {
    if (on) {
        // Without an absolute path nothing is written and an existing entry stays as it was. The
        // empty test has to come first, as front() needs at least one character.
        if (places_.program.empty() || places_.program.front() != '/')
            return;
        if (files_.createFolders(userEntry().parent_path()))
            files_.writeAtomically(userEntry(), entryText(places_.program));
        return;
    }
    // Removing the user's entry would let a system entry apply again, so any system entry, on or
    // off, calls for the hidden one instead.
    for (const std::filesystem::path& dir : places_.configDirs) {
        if (files_.exists(dir / "autostart" / entryName)) {
            if (files_.createFolders(userEntry().parent_path()))
                files_.writeAtomically(userEntry(), hiddenEntryText());
            return;
        }
    }
    // The error_code overload keeps a failed removal from throwing; a file that is already absent
    // is no error.
    std::error_code ignored;
    std::filesystem::remove(userEntry(), ignored);
}

}  // namespace orvane::platform
