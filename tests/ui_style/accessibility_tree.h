// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

namespace orvane::testing_support {

// One node of the tree a screen reader reads.
struct Spoken {
    std::string name;
    QAccessible::Role role;
    std::string inside;  // the name of the nearest named group or list around it

    bool operator==(const Spoken&) const = default;
};

inline void PrintTo(const Spoken& spoken, std::ostream* out) {
    *out << "{\"" << spoken.name << "\", role 0x" << std::hex << spoken.role << std::dec
         << ", in \"" << spoken.inside << "\"}";
}

// The named nodes shown under a widget, read through Qt's accessibility interface as a reader
// would, depth first.
inline void readTree(QAccessibleInterface* node, const std::string& inside,
                     std::vector<Spoken>& out) {
    if (!node || !node->isValid() || node->state().invisible)
        return;
    const std::string name = node->text(QAccessible::Name).toStdString();
    if (!name.empty())
        out.push_back({name, node->role(), inside});
    const bool group = node->role() == QAccessible::Grouping || node->role() == QAccessible::List;
    const std::string around = group && !name.empty() ? name : inside;
    for (int i = 0; i < node->childCount(); ++i)
        readTree(node->child(i), around, out);
}

inline std::vector<Spoken> readTree(QWidget& root) {
    std::vector<Spoken> out;
    readTree(QAccessible::queryAccessibleInterface(&root), std::string(), out);
    return out;
}

// The expected nodes the tree lacks.
inline std::vector<Spoken> missingFrom(const std::vector<Spoken>& tree,
                                       const std::vector<Spoken>& expected) {
    std::vector<Spoken> missing;
    for (const Spoken& want : expected) {
        if (std::find(tree.begin(), tree.end(), want) == tree.end())
            missing.push_back(want);
    }
    return missing;
}

}  // namespace orvane::testing_support
