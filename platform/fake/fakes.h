// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/notifications.h"
#include "platform/timer.h"

namespace orvane::platform {

// Fakes with public knobs for logic tests: nothing here sleeps or touches the system.

class FakeClock final : public Clock {
  public:
    Instant now() const override { return wallClock; }
    double uptime() const override { return upSeconds; }

    // Moves both clocks forward together, as real time does while the computer is awake.
    void advance(double seconds) {
        // Both move by the same amount. To act out a changed wall clock or a sleep, a test sets
        // one of the two fields directly.
        wallClock += seconds;
        upSeconds += seconds;
    }

    // The count starts at 2001-01-01 00:00:00 UTC: 9131 days of 86,400 seconds make 788,918,400.
    Instant wallClock = 788'918'400.0;  // 2026-01-01 00:00:00 UTC
    double upSeconds = 1000.0;
};

// Timers that fire only when the test says so.
class FakeTimers final : public Timers {
  public:
    // The timer runs for as long as the returned object lives; dropping the result stops it at
    // once. The interval is only stored for interval() to report and never decides when the timer
    // fires.
    std::unique_ptr<Timer> repeat(double interval, std::function<void()> fire) override;

    // Fires every running timer once, in creation order.
    void fireAll();
    std::size_t runningCount() const;
    // The index counts running timers in creation order, so stopping an earlier one shifts the
    // later ones down. Past the end the answer is nothing.
    std::optional<double> interval(std::size_t index = 0) const;

  private:
    struct Entry {
        double interval;
        std::function<void()> fire;
    };
    class Handle;
    // Each entry is shared with its Handle, and fireAll() shares it too while it works through its
    // snapshot.
    std::vector<std::shared_ptr<Entry>> entries_;
};

class FakeNotifications final : public Notifications {
  public:
    void requestPermission() override { ++permissionRequests; }
    void post(const Notification& notification) override { posted.push_back(notification); }

    int permissionRequests = 0;
    std::vector<Notification> posted;
};

class FakeInput final : public Input {
  public:
    // Set by hand: advancing a FakeClock does not make the user any more idle.
    double secondsSinceLastInput() const override { return idleSeconds; }
    MouseButtons mouseButtons() const override {
        ++buttonQuestions;
        return buttons;
    }

    double idleSeconds = 0;
    MouseButtons buttons;
    // Mutable because the question it counts is a const method.
    mutable int buttonQuestions = 0;
};

class FakeApplications final : public Applications {
  public:
    std::vector<RunningApp> running() override {
        ++listings;
        return apps;
    }
    std::optional<std::string> ownIdentifier() const override { return own; }
    std::optional<RunningApp> frontmost() override {
        ++frontmostQuestions;
        return front;
    }
    void activate(std::int64_t processId) override { activated.push_back(processId); }
    // The edge is ignored: a process has one icon here, returned as stored whatever size is asked
    // for, or nothing if the test set none.
    std::optional<IconPixels> windowIcon(std::int64_t processId, int /*edge*/) override {
        const auto found = icons.find(processId);
        return found == icons.end() ? std::nullopt : std::optional(found->second);
    }
    // Editing `apps` does not move this count; a test that wants a change to be noticed through it
    // has to raise changeCount itself.
    std::optional<std::uint64_t> changes() const override { return changeCount; }

    std::vector<RunningApp> apps;
    std::optional<std::string> own = "app.orvane.Orvane";
    std::optional<RunningApp> front;
    std::vector<std::int64_t> activated;
    std::map<std::int64_t, IconPixels> icons;
    int listings = 0;
    int frontmostQuestions = 0;
    std::optional<std::uint64_t> changeCount;  // nothing: changes are not followed
};

}  // namespace orvane::platform
