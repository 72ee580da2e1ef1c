// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_url_parser.h"

#include <QString>
#include <QUrl>

namespace orvane::platform {

std::optional<ParsedUrl> QtUrlParser::parse(std::string_view text) const {
    const QUrl url(QString::fromUtf8(text.data(), qsizetype(text.size())), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) {
        return std::nullopt;
    }
    const std::string scheme = url.scheme().toStdString();
    // A scheme is ASCII and starts the text, so its written form has the same length.
    if (text.size() < scheme.size() || QString::fromUtf8(text.data(), qsizetype(scheme.size()))
                                               .compare(url.scheme(), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return ParsedUrl{std::string(text.substr(0, scheme.size())), url.host().toStdString()};
}

}  // namespace orvane::platform
