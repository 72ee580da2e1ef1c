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
    // Longer text is cut at 64 bytes.
    std::string text(64, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    // An attribute that opens but yields no bytes gives an empty text, which number() turns down.
    return text;
}

std::optional<std::int64_t> number(const std::filesystem::path& file) {
    const auto text = attribute(file);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be a number: "57" gives 57, while "57%", "+57" and values beyond 64 bits
    // give nothing.
    if (error != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<BatteryCapacity> pair(const std::filesystem::path& supply, const char* now,
                                    const char* full) {
    const auto current = number(supply / now);
    const auto maximum = number(supply / full);
    // Half a pair is no use for a charge level, so both figures must be readable.
    if (!current || !maximum) {
        return std::nullopt;
    }
    return BatteryCapacity{*current, *maximum};
}

}  // namespace

SysfsPower::SysfsPower(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> SysfsPower::findBattery() const {
    std::error_code error;
    std::vector<std::filesystem::path> supplies;
    // The error-code forms do not throw: a missing folder gives an empty list, and so no battery.
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end;
         it.increment(error)) {
        supplies.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the choice stable, with BAT0 before BAT1.
    std::sort(supplies.begin(), supplies.end());
    for (const auto& supply : supplies) {
        // A missing attribute compares unequal to any text, so a supply without a scope passes and
        // one without a type does not.
        if (attribute(supply / "type") == "Battery" && attribute(supply / "scope") != "Device")
            return supply;
    }
    return std::nullopt;
}

std::optional<BatteryCapacity> SysfsPower::firstBattery() const {
    const auto now = std::chrono::steady_clock::now();
    std::error_code error;
    // A failed check for the type file also counts as the supply being gone.
    if (!lookedAt_ || now - *lookedAt_ >= lookAgainAfter ||
        (battery_ && !std::filesystem::exists(*battery_ / "type", error))) {
        battery_ = findBattery();
        // Noted even when no battery was found, so a computer without one is not scanned again at
        // every call.
        lookedAt_ = now;
    }
    if (!battery_)
        return std::nullopt;
    // The two pairs use different units, so a figure from one is not combined with a figure from
    // the other. If neither pair is complete, the result is empty.
    if (auto energy = pair(*battery_, "energy_now", "energy_full"))
        return energy;
    return pair(*battery_, "charge_now", "charge_full");
}

}  // namespace orvane::platform
