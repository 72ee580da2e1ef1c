// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

// Ends a connection to a Property when destroyed. Keep it as a member of the observer: the
// observer then can never be called once it is gone. Moving it moves the connection.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<void> slot) : slot_(std::move(slot)) {}

    void reset() { slot_.reset(); }
    bool active() const { return slot_ != nullptr; }

  private:
    std::shared_ptr<void> slot_;
};

// A value whose every assignment notifies its observers, synchronously and in subscription
// order, with the new value. Each property notifies on its own, so an observer of one property
// is not woken by changes of another.
//
// The property keeps its observers weakly: the Subscription owns the callback, so an observer
// that subscribes and unsubscribes during a notification, or a Subscription that outlives the
// property, is safe.
template <class T>
class Property {
  public:
    using Observer = std::function<void(const T&)>;

    explicit Property(T initial = T{}) : value_(std::move(initial)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    Property(Property&&) = delete;
    Property& operator=(Property&&) = delete;
    ~Property() = default;

    const T& get() const { return value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }

    void set(T value) {
        value_ = std::move(value);
        notify();
    }

    // Changes the value in place through f(T&), then notifies once.
    template <class F>
    void update(F&& f) {
        f(value_);
        notify();
    }

    [[nodiscard]] Subscription subscribe(Observer observer) const {
        auto slot = std::make_shared<Observer>(std::move(observer));
        std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
        observers_.push_back(slot);
        return Subscription(std::move(slot));
    }

  private:
    void notify() {
        // A snapshot, so observers may subscribe or unsubscribe while being called.
        const auto snapshot = observers_;
        for (const auto& weak : snapshot) {
            if (const auto observer = weak.lock())
                (*observer)(value_);
        }
    }

    T value_;
    mutable std::vector<std::weak_ptr<Observer>> observers_;
};

}  // namespace orvane
