// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_url_parser.h"

#include <QString>
#include <QUrl>

namespace orvane::platform {
namespace {

// The host as the text writes it: the toolkit lower-cases it, but it is shown as the user typed
// it. Where the written form is not the same name (percent-escapes, international names), the
// toolkit's form stands.
std::string writtenHost(std::string_view text, const QUrl& url) {
    const QString host = url.host();
    const std::size_t slashes = text.find("://");
    if (host.isEmpty() || slashes == std::string_view::npos)
        return host.toStdString();
    std::string_view authority = text.substr(slashes + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view written = authority;
    if (written.starts_with('[')) {
        written = written.substr(1, written.find(']') - 1);
    } else {
        written = written.substr(0, written.find(':'));
    }
    const QString candidate = QString::fromUtf8(written.data(), qsizetype(written.size()));
    return candidate.compare(host, Qt::CaseInsensitive) == 0 ? std::string(written)
                                                             : host.toStdString();
}

}  // namespace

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
    return ParsedUrl{std::string(text.substr(0, scheme.size())), writtenHost(text, url)};
}

}  // namespace orvane::platform
