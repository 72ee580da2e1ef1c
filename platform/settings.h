// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::platform {

// A small per-user key store that outlives runs and crashes: every write reaches the disk before
// the call returns. Keys are texts such as "Orvane.dockSessionActive".
class Settings {
  public:
    virtual ~Settings() = default;

    // Nothing when the key is absent. A boolean is kept as the text "true" or "false": text()
    // reads it so, and boolean() gives nothing for any other text.
    virtual std::optional<std::string> text(const std::string& key) const = 0;
    virtual std::optional<bool> boolean(const std::string& key) const = 0;

    virtual void setText(const std::string& key, const std::string& value) = 0;
    virtual void setBoolean(const std::string& key, bool value) = 0;
    virtual void remove(const std::string& key) = 0;

    // Several keys set, or removed, in one write: all of them reach the disk or none.
    virtual void setTexts(const std::vector<std::pair<std::string, std::string>>& values) = 0;
    virtual void removeAll(const std::vector<std::string>& keys) = 0;
};

}  // namespace orvane::platform
