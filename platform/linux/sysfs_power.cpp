// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sysfs_power.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace orvane::platform {

namespace {

// One attribute's text without its line end; nothing when it cannot be read. Attributes are one
// short line, so a bounded read is enough.
std::optional<std::string> attribute(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text(64, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

std::optional<std::int64_t> number(const std::filesystem::path& file) {
    const auto text = attribute(file);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<BatteryCapacity> pair(const std::filesystem::path& supply, const char* now,
                                    const char* full) {
    const auto current = number(supply / now);
    const auto maximum = number(supply / full);
    if (!current || !maximum) {
        return std::nullopt;
    }
    return BatteryCapacity{*current, *maximum};
}

}  // namespace

SysfsPower::SysfsPower(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<BatteryCapacity> SysfsPower::firstBattery() const {
    std::error_code error;
    std::vector<std::filesystem::path> supplies;
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end;
         it.increment(error)) {
        supplies.push_back(it->path());
    }
    std::sort(supplies.begin(), supplies.end());
    for (const auto& supply : supplies) {
        if (attribute(supply / "type") != "Battery" || attribute(supply / "scope") == "Device") {
            continue;
        }
        if (auto energy = pair(supply, "energy_now", "energy_full")) {
            return energy;
        }
        return pair(supply, "charge_now", "charge_full");
    }
    return std::nullopt;
}

}  // namespace orvane::platform
