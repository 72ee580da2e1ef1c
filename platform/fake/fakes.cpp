// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/fakes.h"

#include <algorithm>

namespace orvane::platform {

// The caller's hold on one running timer: its entry stays in the list until the handle is
// destroyed. It refers to the list inside FakeTimers, so the FakeTimers must outlive every handle
// it gave out.
class FakeTimers::Handle final : public Timer {
  public:
    Handle(std::vector<std::shared_ptr<Entry>>& entries, std::shared_ptr<Entry> entry)
        : entries_(entries), entry_(std::move(entry)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&&) = delete;
    Handle& operator=(Handle&&) = delete;
    // Shared pointers compare by address, so only this timer goes, even if another has the same
    // interval.
    ~Handle() override { std::erase(entries_, entry_); }

  private:
    std::vector<std::shared_ptr<Entry>>& entries_;
    std::shared_ptr<Entry> entry_;
};

std::unique_ptr<Timer> FakeTimers::repeat(double interval, std::function<void()> fire) {
    auto entry = std::make_shared<Entry>(Entry{interval, std::move(fire)});
    entries_.push_back(entry);
    return std::make_unique<Handle>(entries_, std::move(entry));
}

void FakeTimers::fireAll() {
    // A snapshot: a firing may stop or start timers.
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        // If the first timer stops the second, the second is skipped in this round; one started
        // meanwhile waits for the next. The snapshot also shares ownership, so a callback that
        // stops its own timer does not destroy the function it is running in.
        if (std::find(entries_.begin(), entries_.end(), entry) != entries_.end())
            entry->fire();
    }
}

std::size_t FakeTimers::runningCount() const {
    return entries_.size();
}

std::optional<double> FakeTimers::interval(std::size_t index) const {
    if (index >= entries_.size())
        return std::nullopt;
    return entries_[index]->interval;
}

}  // namespace orvane::platform
