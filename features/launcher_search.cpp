// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/launcher_search.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "features/items.h"
#include "platform/applications.h"
#include "platform/desktop_entries.h"

namespace orvane::launcher {

// Gathers the applications to list, then sorts them by name and narrows them by a search text.
// candidates() puts catalogue entries before running applications and may name a path twice;
// setCandidates() keeps the first of each path, fetches cached keys through keysFor() and fills
// sorted_ and keys_ in the same order. filter() then scans the folded names in keys_ and returns
// positions in sorted_, which hold until the next setCandidates().
std::vector<Candidate> candidates(const platform::DesktopEntries& entries,
                                  const std::vector<platform::RunningApp>& running,
                                  const platform::Opening& opening,
                                  const platform::UrlParser& urls) {
    const std::vector<const platform::DesktopEntry*> listed = entries.listed();
    std::vector<Candidate> list;
    list.reserve(listed.size() + running.size());
    for (const platform::DesktopEntry* entry : listed)
        list.push_back({entry->path, entry->name});
    for (const platform::RunningApp& app : running) {
        if (!app.desktopFilePath || app.desktopFilePath->empty())
            continue;
        const std::string& path = *app.desktopFilePath;
        const platform::DesktopEntry* known = entries.byPath(path);
        list.push_back({path, known ? known->name : items::display(opening, urls, path)});
    }
    return list;
}

struct LauncherSearch::Impl {
    std::unique_ptr<icu::Collator> collator;
    // ICU owns this shared instance, so it is a plain pointer and must not be deleted. Null makes
    // foldWith() use its fallback.
    const icu::Normalizer2* fold = nullptr;
    // keys_ points at the values in this map. An unordered_map keeps its elements in place when it
    // grows, so only erasing an entry invalidates such a pointer.
    std::unordered_map<std::string, Keys> keys;
};

namespace {

const icu::Normalizer2* nfkcCasefold() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    return U_SUCCESS(status) ? fold : nullptr;
}

// Names and queries must both pass through here with the same fold, or a query could miss a name
// it is part of.
std::string foldWith(const icu::Normalizer2* fold, std::string_view text) {
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    if (fold) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString result = fold->normalize(source, status);
        if (U_SUCCESS(status)) {
            result.toUTF8String(out);
            return out;
        }
    }
    // Without ICU's data, simple case folding still finds most names.
    icu::UnicodeString copy = source;
    // foldCase() changes its string in place, hence the copy. It leaves width alone: a full-width
    // "Ａ" becomes a full-width "ａ", where NFKC_Casefold gives a plain "a".
    copy.foldCase().toUTF8String(out);
    return out;
}

}  // namespace

LauncherSearch::LauncherSearch(const std::string& locale) : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where =
        locale.empty() ? icu::Locale::getDefault() : icu::Locale::createFromName(locale.c_str());
    impl_->collator.reset(icu::Collator::createInstance(where, status));
    // A locale without rules of its own yields a warning status and a usable collator, which
    // U_FAILURE lets pass. On a real failure the null collator tells keysFor() to sort by the
    // folded name.
    if (U_FAILURE(status) || !impl_->collator) {
        impl_->collator.reset();
    } else {
        // With numeric collation "File 2" sorts before "File 10".
        impl_->collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        impl_->collator->setStrength(icu::Collator::TERTIARY);
    }
    impl_->fold = nfkcCasefold();
}

LauncherSearch::~LauncherSearch() = default;

std::string LauncherSearch::folded(std::string_view text) {
    return foldWith(nfkcCasefold(), text);
}

const LauncherSearch::Keys& LauncherSearch::keysFor(const std::string& name) {
    const auto found = impl_->keys.find(name);
    if (found != impl_->keys.end())
        return found->second;
    Keys keys;
    keys.folded = foldWith(impl_->fold, name);
    if (impl_->collator) {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
        std::string key(64, '\0');
        for (;;) {
            const int32_t length = impl_->collator->getSortKey(
                text, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
            // getSortKey() returns the length it needs even when the buffer is too small. A key of
            // 90 bytes gives 90 on the first pass, the buffer grows to 90, and the second pass
            // fits and ends the loop.
            if (length <= static_cast<int32_t>(key.size())) {
                // The length counts the terminating zero, which compares as nothing.
                key.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
                break;
            }
            key.resize(static_cast<std::size_t>(length));
        }
        keys.sortKey = std::move(key);
    } else {
        keys.sortKey = keys.folded;
    }
    return impl_->keys.emplace(name, std::move(keys)).first->second;
}

void LauncherSearch::setCandidates(std::vector<Candidate> candidates) {
    std::vector<Candidate> unique;
    unique.reserve(candidates.size());
    std::unordered_set<std::string_view> seen;
    seen.reserve(candidates.size());
    for (Candidate& candidate : candidates) {
        if (seen.insert(candidate.path).second)
            unique.push_back(std::move(candidate));
    }
    // The views in `seen` point into `candidates`, whose strings have just moved.
    seen.clear();

    // These pointers stay good while later calls to keysFor() add names. Candidates that share a
    // name share one Keys.
    std::vector<const Keys*> keys;
    keys.reserve(unique.size());
    for (const Candidate& candidate : unique)
        keys.push_back(&keysFor(candidate.name));

    // Positions are sorted rather than the candidates, so that one order applies to both unique
    // and keys.
    std::vector<std::size_t> order(unique.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // std::string compares its characters as unsigned bytes, which is the order ICU sort keys
        // are made for.
        const int byName = keys[a]->sortKey.compare(keys[b]->sortKey);
        if (byName != 0)
            return byName < 0;
        // std::sort is not stable, so equal names need this second criterion to come out in the
        // same order each time.
        return unique[a].path < unique[b].path;
    });

    sorted_.clear();
    sorted_.reserve(unique.size());
    keys_.clear();
    keys_.reserve(unique.size());
    std::unordered_set<std::string_view> used;
    used.reserve(unique.size());
    for (const std::size_t i : order) {
        sorted_.push_back(std::move(unique[i]));
        keys_.push_back(keys[i]);
    }
    // The views are taken from the names at their final place in sorted_, since moving a short
    // string would leave a view of it behind.
    for (const Candidate& candidate : sorted_)
        used.insert(candidate.name);
    // Names no longer listed give their keys back; the kept ones stay where they are.
    std::erase_if(impl_->keys, [&](const auto& entry) { return !used.contains(entry.first); });
}

std::vector<std::size_t> LauncherSearch::filter(std::string_view query) const {
    std::vector<std::size_t> shown;
    if (query.empty()) {
        shown.resize(sorted_.size());
        std::iota(shown.begin(), shown.end(), std::size_t{0});
        return shown;
    }
    // A query of characters that folding removes, such as a lone soft hyphen, can leave an empty
    // needle, which every name contains.
    const std::string needle = foldWith(impl_->fold, query);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i]->folded.find(needle) != std::string::npos)
            shown.push_back(i);
    }
    return shown;
}

}  // namespace orvane::launcher
