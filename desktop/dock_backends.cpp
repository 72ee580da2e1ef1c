// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dock_backends.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>

namespace orvane {

namespace {

// Reads and changes a dock's auto-hide setting by running the desktop's own settings tool,
// translating between its native values and the session's texts. makeDockBackend picks the backend
// from the desktop list and gives it the tool path that systemTool found. In the Xfce backend each
// operation first asks property() for the panel's path, which two tool queries and dockPanel work
// out; the GNOME backend works on one fixed key. The helpers at the top parse what the tools
// print.
constexpr std::string_view space = " \t\n\r\v\f";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The views point into text, which must outlive them. Blank lines stay as empty views and a final
// newline adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        result.push_back(trimmed(text.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return result;
}

// Takes a whole, unsigned int or nothing: "12" gives 12, while "", "12px" and a value too large
// for int are refused.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    // from_chars would read "-1" as a number, so signs are turned away first.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || rest != end)
        return std::nullopt;
    return value;
}

// Folds ASCII letters only, whatever the locale; passing both ends makes texts of different length
// unequal.
bool sameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// xfce4-panel's snap positions on the bottom edge, for a horizontal panel: SE, SW, SC and S.
constexpr std::array<int, 4> bottomSnaps{4, 8, 10, 12};

std::optional<int> snapPosition(std::string_view position) {
    // "p=10;x=0;y=0"
    if (!position.starts_with("p="))
        return std::nullopt;
    position.remove_prefix(2);
    // Without a semicolon find gives npos, and substr then takes all the rest.
    return number(position.substr(0, position.find(';')));
}

}  // namespace

std::string systemTool(std::string_view name, const platform::Files& files) {
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        std::string path = std::string(folder) + "/" + std::string(name);
        if (files.exists(path))
            return path;
    }
    return "/usr/bin/" + std::string(name);
}

XfceDock::XfceDock(platform::Processes& processes, std::string tool)
    : processes_(processes), tool_(std::move(tool)) {}

std::optional<int> XfceDock::dockPanel(std::string_view panels, std::string_view properties) {
    // Keys and values are views into properties, so nothing is copied and the map must not outlive
    // that text.
    std::map<std::string_view, std::string_view> values;
    for (const std::string_view line : lines(properties)) {
        // Only the first gap splits the line, so a value may itself contain spaces; a line without
        // a gap has no value and is left out.
        const auto gap = line.find_first_of(space);
        if (gap != std::string_view::npos)
            values[line.substr(0, gap)] = trimmed(line.substr(gap));
    }
    const auto value = [&values](int panel,
                                 std::string_view name) -> std::optional<std::string_view> {
        const std::string property =
            "/panels/panel-" + std::to_string(panel) + "/" + std::string(name);
        const auto found = values.find(property);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
    // The array's items, one a line after a header line.
    for (const std::string_view line : lines(panels)) {
        // The header and blank lines are no numbers, which is what skips them.
        const std::optional<int> panel = number(line);
        if (!panel)
            continue;
        const auto mode = value(*panel, "mode");
        if (mode && *mode != "0")
            continue;
        const auto position = value(*panel, "position");
        const std::optional<int> snap = position ? snapPosition(*position) : std::nullopt;
        if (snap && std::find(bottomSnaps.begin(), bottomSnaps.end(), *snap) != bottomSnaps.end())
            return panel;
    }
    return std::nullopt;
}

platform::ProcessOutcome XfceDock::query(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-c", "xfce4-panel"});
    return processes_.run(tool_, arguments, dockToolTimeLimit);
}

// The path, or null when a query fails or no panel fits. A failure is not kept, so the next call
// looks again; a path once found stays, so the later write goes to the panel that was read even if
// it has been moved since.
const std::string* XfceDock::property() {
    if (!property_) {
        const platform::ProcessOutcome panels = query({"-p", "/panels"});
        if (panels.status != 0)
            return nullptr;
        const platform::ProcessOutcome properties = query({"-l", "-v"});
        if (properties.status != 0)
            return nullptr;
        const std::optional<int> panel = dockPanel(panels.output, properties.output);
        if (!panel)
            return nullptr;
        property_ = "/panels/panel-" + std::to_string(*panel) + "/autohide-behavior";
    }
    return &*property_;
}

platform::ProcessOutcome XfceDock::read() {
    const std::string* path = property();
    if (path == nullptr)
        return {1, {}};
    platform::ProcessOutcome reading = query({"-p", *path});
    if (reading.status != 0)
        return {reading.status, {}};
    // This is a view into reading.output, so it must not be used once a branch has assigned that;
    // the last branch makes its copy first.
    const std::string_view value = trimmed(reading.output);
    if (value == "2")
        reading.output = "1";
    else if (value == "0")
        reading.output = "0";
    else if (value == "1")
        reading.output = "intelligently";
    else
        reading.output = std::string(value);
    return reading;
}

int XfceDock::set(const std::string& value) {
    const std::string* path = property();
    if (path == nullptr)
        return 1;
    return query({"-p", *path, "-n", "-t", "uint", "-s", value}).status;
}

int XfceDock::hide() {
    return set("2");
}

// Turns read()'s texts back into native values: "intelligently" becomes 1, and "3" stays 3. A "1"
// would also be written as native 1, not as 2, but the session calls this only for an original
// other than "1".
int XfceDock::writeBack(const std::string& value) {
    if (value == "false")
        return set("0");
    if (value == "intelligently")
        return set("1");
    // Whatever else comes back from the settings file must be a plain number before it reaches
    // the tool.
    const std::optional<int> native = number(value);
    if (!native)
        return 1;
    return set(std::to_string(*native));
}

int XfceDock::remove() {
    const std::string* path = property();
    if (path == nullptr)
        return 1;
    return query({"-p", *path, "-r"}).status;
}

GnomeDock::GnomeDock(platform::Processes& processes, std::string tool)
    : processes_(processes), tool_(std::move(tool)) {}

// The key says the dock is fixed, the session asks whether it hides, so the two booleans swap on
// the way out.
platform::ProcessOutcome GnomeDock::read() {
    platform::ProcessOutcome reading =
        processes_.run(tool_, {"get", schema, key}, dockToolTimeLimit);
    if (reading.status != 0)
        return {reading.status, {}};
    const std::string_view value = trimmed(reading.output);
    if (value == "false")
        reading.output = "1";
    else if (value == "true")
        reading.output = "0";
    else
        reading.output = std::string(value);
    return reading;
}

int GnomeDock::hide() {
    return processes_.run(tool_, {"set", schema, key, "false"}, dockToolTimeLimit).status;
}

int GnomeDock::writeBack(const std::string& value) {
    // A boolean key has no other value to put back.
    if (value != "false")
        return 1;
    // "false" means auto-hide off, hence a fixed dock: the key becomes true.
    return processes_.run(tool_, {"set", schema, key, "true"}, dockToolTimeLimit).status;
}

int GnomeDock::remove() {
    return processes_.run(tool_, {"reset", schema, key}, dockToolTimeLimit).status;
}

std::unique_ptr<DockBackend> makeDockBackend(std::string_view currentDesktop,
                                             platform::Processes& processes,
                                             const platform::Files& files) {
    while (true) {
        const auto end = currentDesktop.find(':');
        // For "ubuntu:GNOME" the first pass compares "ubuntu", drops it with its colon, and the
        // second matches "GNOME".
        const std::string_view name = currentDesktop.substr(0, end);
        if (sameLetters(name, "XFCE"))
            return std::make_unique<XfceDock>(processes, systemTool("xfconf-query", files));
        if (sameLetters(name, "GNOME"))
            return std::make_unique<GnomeDock>(processes, systemTool("gsettings", files));
        // Tested after the names, so that the last or only entry is still compared; an empty list
        // ends here on the first pass.
        if (end == std::string_view::npos)
            return std::make_unique<NoDock>();
        currentDesktop.remove_prefix(end + 1);
    }
}

}  // namespace orvane
