// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/sync.h>

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/linux/x11_connection.h"

namespace orvane::platform::x11 {

// Seconds since the last input, as seen at a moment of CLOCK_BOOTTIME.
struct IdleReading {
    double age;
    double at;
};

// An alarm on the server's IDLETIME counter (SYNC extension) that goes off at the first input
// after it is armed, so that a session known to be idle need not be asked again until then.
class IdleAlarm final : public QAbstractNativeEventFilter {
  public:
    // Nothing where the server has no SYNC extension or no IDLETIME counter.
    static std::unique_ptr<IdleAlarm> create(const Connection& x11);
    ~IdleAlarm() override;

    IdleAlarm(const IdleAlarm&) = delete;
    IdleAlarm& operator=(const IdleAlarm&) = delete;

    // Goes off once idle time is below `seconds`, judged against every request sent after this
    // one: arming before asking the idle time leaves no gap for input to fall into.
    void arm(double seconds);

    // The reading the alarm took when it went off since the last arm(); once.
    std::optional<IdleReading> takeRing();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    IdleAlarm(const Connection& x11, xcb_sync_counter_t counter, std::uint8_t firstEvent);

    const Connection& x11_;
    xcb_sync_counter_t counter_;
    std::uint8_t firstEvent_;
    xcb_sync_alarm_t alarm_ = XCB_NONE;
    std::uint16_t armedSequence_ = 0;  // events carry the low half of the sequence number
    std::optional<IdleReading> ring_;
};

}  // namespace orvane::platform::x11
