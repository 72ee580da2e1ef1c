// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dock_session.h"

#include <string_view>

namespace orvane {

namespace {

std::string trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

void DockSession::enter() {
    if (managed_)
        return;
    const platform::ProcessOutcome reading = backend_.read();
    const std::string value = trimmed(reading.output);
    // An open session left by a run that died keeps its original: the dock we see now is the
    // one that run hid.
    if (settings_.boolean(marker) != true)
        settings_.setTexts(
            {{originalKey, reading.status == 0 ? value : missing}, {marker, "true"}});
    managed_ = true;
    if (value == "1")
        return;
    if (backend_.hide() != 0)
        return;
    backend_.restart();
}

void DockSession::restore() {
    if (!managed_ && settings_.boolean(marker) != true)
        return;
    const std::string original = settings_.text(originalKey).value_or(missing);
    const platform::ProcessOutcome reading = backend_.read();
    // Only a dock that still hides needs undoing: a failed read means the setting is gone, and
    // anything but "1" means the user already turned auto-hide off.
    if (reading.status == 0 && trimmed(reading.output) == "1" && original != "1") {
        const int status = original == missing
                               ? backend_.remove()
                               : backend_.writeBack(original == "0" ? "false" : original);
        if (status == 0)
            backend_.restart();
    }
    managed_ = false;
    settings_.removeAll({marker, originalKey});
}

}  // namespace orvane
