// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string_view>

namespace orvane::style {

// Every text a user or another program wrote (names, titles, messages) enters a view through
// here: bounded, cleaned of controls and isolated, however long or odd the stored text is.
QString userText(std::string_view text);
QString userText(const QString& text);
inline QString userText(const char* text) {
    return userText(std::string_view(text));
}

}  // namespace orvane::style
