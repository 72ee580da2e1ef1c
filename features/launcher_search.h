// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

namespace platform {
class DesktopEntries;
class Opening;
class UrlParser;
struct RunningApp;
}  // namespace platform

// The application launcher's list without the screen: which applications there are, how they
// are named, sorted and narrowed by the search text.
namespace launcher {

// One application the launcher can list: the path of its desktop entry and the name shown.
struct Candidate {
    std::string path;
    std::string name;

    friend bool operator==(const Candidate&, const Candidate&) = default;
};

// The listed entries of the application folders, then the desktop entries of the running
// applications (in the order they run; those without an entry are left out), each path once.
// Names come from the catalogue; a running application's entry outside it is named by
// items::display.
std::vector<Candidate> candidates(const platform::DesktopEntries& entries,
                                  const std::vector<platform::RunningApp>& running,
                                  const platform::Opening& opening,
                                  const platform::UrlParser& urls);

// Sorts the applications by name the way file browsers do (ICU collation in the user's locale,
// runs of digits compared by value, case and width differences ordered but never equal) and
// finds those whose name contains a search text, ignoring case and width (both sides folded
// with NFKC_Casefold).
//
// Folded names and sort keys are kept per name, so a new list that differs by a few
// applications costs a few keys; filtering a sorted list keeps its order, so a keystroke only
// scans the folded names.
class LauncherSearch {
  public:
    // The locale's collation rules, by ICU locale name; an empty name means the user's locale.
    explicit LauncherSearch(const std::string& locale = {});
    LauncherSearch(const LauncherSearch&) = delete;
    LauncherSearch& operator=(const LauncherSearch&) = delete;
    LauncherSearch(LauncherSearch&&) = delete;
    LauncherSearch& operator=(LauncherSearch&&) = delete;
    ~LauncherSearch();

    // Replaces the applications. Several with the same path are kept once (the first); the same
    // name under different paths stays, ordered by path so the list does not shuffle.
    void setCandidates(std::vector<Candidate> candidates);

    // Every application, sorted by name.
    const std::vector<Candidate>& sorted() const { return sorted_; }

    // The positions in sorted() of the applications whose name contains the query, in order.
    // An empty query (no characters at all) keeps every one; the query is not trimmed.
    std::vector<std::size_t> filter(std::string_view query) const;

    // The text as compared for containment.
    static std::string folded(std::string_view text);

  private:
    struct Keys {
        std::string folded;
        std::string sortKey;
    };
    struct Impl;

    const Keys& keysFor(const std::string& name);

    std::unique_ptr<Impl> impl_;
    std::vector<Candidate> sorted_;
    std::vector<const Keys*> keys_;  // parallel to sorted_
};

}  // namespace launcher
}  // namespace orvane
