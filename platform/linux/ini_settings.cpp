// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ini_settings.h"

#include <QString>
#include <QVariant>
#include <cstdlib>

namespace orvane::platform {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

std::filesystem::path sessionSettingsPath() {
    std::filesystem::path configHome;
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value != nullptr && value[0] == '/') {
        configHome = value;
    } else {
        const char* home = std::getenv("HOME");
        configHome = std::filesystem::path(home == nullptr ? "/" : home) / ".config";
    }
    return configHome / "Orvane" / "session.ini";
}

IniSettings::IniSettings(const std::filesystem::path& file)
    : settings_(QString::fromStdString(file.string()), QSettings::IniFormat) {}

std::optional<std::string> IniSettings::text(const std::string& key) const {
    // Another process may have written since: sync() reloads a file that changed.
    settings_.sync();
    const QVariant value = settings_.value(qt(key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

std::optional<bool> IniSettings::boolean(const std::string& key) const {
    const auto value = text(key);
    if (value == "true") {
        return true;
    }
    if (value == "false") {
        return false;
    }
    return std::nullopt;
}

void IniSettings::setText(const std::string& key, const std::string& value) {
    settings_.setValue(qt(key), qt(value));
    settings_.sync();
}

void IniSettings::setBoolean(const std::string& key, bool value) {
    settings_.setValue(qt(key), value);
    settings_.sync();
}

void IniSettings::remove(const std::string& key) {
    settings_.remove(qt(key));
    settings_.sync();
}

// QSettings writes the whole file anew (a new file renamed over the old), so one sync after
// several changes puts all of them on disk or none.
void IniSettings::setTexts(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values)
        settings_.setValue(qt(key), qt(value));
    settings_.sync();
}

void IniSettings::removeAll(const std::vector<std::string>& keys) {
    for (const auto& key : keys)
        settings_.remove(qt(key));
    settings_.sync();
}

}  // namespace orvane::platform
