// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvane::testing_support {

// A view's text as a person reads it: user text without the isolate marks around it.
inline QString readText(QString text) {
    text.remove(QChar(0x2068));
    text.remove(QChar(0x2069));
    return text;
}

}  // namespace orvane::testing_support
