// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <filesystem>

#include "platform/settings.h"

namespace orvane::platform {

// $XDG_CONFIG_HOME/Orvane/session.ini, with ~/.config when XDG_CONFIG_HOME is unset or relative.
std::filesystem::path sessionSettingsPath();

// Settings in an INI file through QSettings, synced to disk after every write. Keys are used as
// given; a "/" in a key would make it a group, which the keys used here never contain.
class IniSettings final : public Settings {
  public:
    explicit IniSettings(const std::filesystem::path& file = sessionSettingsPath());

    std::optional<std::string> text(const std::string& key) const override;
    std::optional<bool> boolean(const std::string& key) const override;
    void setText(const std::string& key, const std::string& value) override;
    void setBoolean(const std::string& key, bool value) override;
    void remove(const std::string& key) override;
    void setTexts(const std::vector<std::pair<std::string, std::string>>& values) override;
    void removeAll(const std::vector<std::string>& keys) override;

  private:
    mutable QSettings settings_;
};

}  // namespace orvane::platform
