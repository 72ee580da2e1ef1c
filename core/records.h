// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/instant.h"
#include "core/shared_list.h"
#include "core/uuid.h"

namespace orvane {

// A colour as sRGB components, normally 0 to 1.
struct ThemeRGB {
    double red = 0;
    double green = 0;
    double blue = 0;

    friend bool operator==(const ThemeRGB&, const ThemeRGB&) = default;
};

// One reminder goal. start, end and count matter for random goals, times for fixed ones; the
// others are kept unchanged all the same.
struct Goal {
    Uuid id = Uuid::random();
    std::string title;
    bool daily = false;
    bool fixed = false;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t count = 0;
    std::vector<std::int64_t> times;
    std::vector<Instant> due;  // the current plan, ascending

    friend bool operator==(const Goal&, const Goal&) = default;
};

// One planned reminder instance, an entry of the history.
struct Occurrence {
    std::string id;  // goal id, "-", due instant as whole Unix seconds
    Uuid goalID;
    std::string title;
    Instant due = 0;
    bool notified = false;
    bool claimed = false;
    std::optional<std::int64_t> awardedCents;

    friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

// A user group on the bar: application, folder and website items.
struct Group {
    Uuid id = Uuid::random();
    std::string name;
    std::vector<std::string> items;
    std::string symbol = "folder.fill";

    friend bool operator==(const Group&, const Group&) = default;
};

// Everything the user creates or earns: the whole save file.
struct OrvaneState {
    std::vector<Goal> goals;
    SharedList<Occurrence> history;  // grows for years; shared between copies
    std::vector<Group> groups;
    std::int64_t cents = 0;
    double activeSeconds = 0;
    std::set<std::string> owned{"mouse"};
    std::string equipped = "mouse";
    std::map<std::string, std::string> names;
    std::map<std::string, std::int64_t> snacks;
    bool showBattery = true;
    std::string edge = "Bottom";
    std::optional<std::vector<std::string>> pinned;
    std::optional<double> iconSize;
    std::optional<double> barOpacity;
    std::optional<bool> windowGuard;
    std::optional<ThemeRGB> popupColor;
    std::optional<ThemeRGB> panelColor;
    std::optional<ThemeRGB> panelAccent;

    friend bool operator==(const OrvaneState&, const OrvaneState&) = default;
};

}  // namespace orvane
