// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/user_text.h"

#include "features/text.h"

namespace orvane::style {

// Both overloads pass UTF-8 through text::shown and build the QString from its result.
QString userText(std::string_view text) {
    const std::string shown = text::shown(text);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString userText(const QString& text) {
    // Named so the bytes outlive the view that points into them.
    const QByteArray bytes = text.toUtf8();
    return userText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace orvane::style
