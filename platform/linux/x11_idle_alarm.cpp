// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_idle_alarm.h"

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/posix/system_clock.h"

namespace orvane::platform::x11 {

namespace {

std::int64_t joined(const xcb_sync_int64_t& value) {
    const std::uint64_t high = static_cast<std::uint32_t>(value.hi);
    return static_cast<std::int64_t>((high << 32) | value.lo);
}

// The IDLETIME counter of a ListSystemCounters reply. Read from the wire format itself: xcb's
// iterator takes each entry's fixed part as 16 bytes, where the protocol has 14 (the counter, the
// resolution and the name's length), so names and later entries come out shifted.
std::optional<xcb_sync_counter_t> idleCounter(const xcb_sync_list_system_counters_reply_t* reply) {
    constexpr std::size_t fixed = 4 + 8 + 2;
    constexpr std::string_view wanted = "IDLETIME";
    const auto* data = reinterpret_cast<const unsigned char*>(reply + 1);
    const std::size_t size = std::size_t{reply->length} * 4;
    std::size_t at = 0;
    for (std::uint32_t entry = 0; entry < reply->counters_len; ++entry) {
        if (size - at < fixed)
            return std::nullopt;
        std::uint32_t counter = 0;
        std::uint16_t length = 0;
        std::memcpy(&counter, data + at, sizeof counter);
        std::memcpy(&length, data + at + 12, sizeof length);
        if (size - at - fixed < length)
            return std::nullopt;
        const std::string_view name(reinterpret_cast<const char*>(data + at + fixed), length);
        if (name == wanted)
            return counter;
        at += (fixed + length + 3) & ~std::size_t{3};
        if (at > size)
            return std::nullopt;
    }
    return std::nullopt;
}

xcb_sync_int64_t split(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    return {static_cast<std::int32_t>(bits >> 32), static_cast<std::uint32_t>(bits)};
}

// The alarm's trigger, as creating and changing it spell it alike: goes off once the counter is
// at or below `below`.
template <class Values>
Values trigger(xcb_sync_counter_t counter, std::int64_t below) {
    Values values{};
    values.counter = counter;
    values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
    values.value = split(below);
    values.testType = XCB_SYNC_TESTTYPE_NEGATIVE_COMPARISON;
    values.delta = split(0);
    values.events = 1;
    return values;
}

}  // namespace

std::unique_ptr<IdleAlarm> IdleAlarm::create(const Connection& x11) {
    if (!x11.usable())
        return nullptr;
    xcb_connection_t* c = x11.get();
    constexpr std::string_view name = "SYNC";
    const auto asked = x11.await<xcb_query_extension_reply_t>(
        xcb_query_extension(c, static_cast<std::uint16_t>(name.size()), name.data()));
    if (!asked || !asked->present)
        return nullptr;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_sync_id);
    if (!extension || !extension->present)
        return nullptr;
    // Version 3.0 is the first with alarms on system counters; every server has had it for decades.
    const auto version = x11.await<xcb_sync_initialize_reply_t>(xcb_sync_initialize(c, 3, 0));
    if (!version || version->major_version < 3)
        return nullptr;
    const auto counters =
        x11.await<xcb_sync_list_system_counters_reply_t>(xcb_sync_list_system_counters(c));
    if (!counters)
        return nullptr;
    if (const auto idle = idleCounter(counters.get()))
        return std::unique_ptr<IdleAlarm>(new IdleAlarm(x11, *idle, extension->first_event));
    return nullptr;
}

IdleAlarm::IdleAlarm(const Connection& x11, xcb_sync_counter_t counter, std::uint8_t firstEvent)
    : x11_(x11), counter_(counter), firstEvent_(firstEvent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

IdleAlarm::~IdleAlarm() {
    if (auto* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    if (alarm_ != XCB_NONE && x11_.usable()) {
        xcb_sync_destroy_alarm(x11_.get(), alarm_);
        xcb_flush(x11_.get());
    }
}

void IdleAlarm::arm(double seconds) {
    ring_.reset();
    xcb_connection_t* c = x11_.get();
    // Below the limit means input came: idle time starts again from zero with every input. With
    // a comparison test and no delta the alarm goes off once and then rests until armed again.
    const auto below = static_cast<std::int64_t>(std::ceil(seconds * 1000.0)) - 1;
    const std::uint32_t mask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE |
                               XCB_SYNC_CA_TEST_TYPE | XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;
    xcb_void_cookie_t cookie{};
    if (alarm_ == XCB_NONE) {
        alarm_ = xcb_generate_id(c);
        const auto values = trigger<xcb_sync_create_alarm_value_list_t>(counter_, below);
        cookie = xcb_sync_create_alarm_aux(c, alarm_, mask, &values);
    } else {
        const auto values = trigger<xcb_sync_change_alarm_value_list_t>(counter_, below);
        cookie = xcb_sync_change_alarm_aux(c, alarm_, mask, &values);
    }
    armedSequence_ = static_cast<std::uint16_t>(cookie.sequence);
}

std::optional<IdleReading> IdleAlarm::takeRing() {
    std::optional<IdleReading> ring = ring_;
    ring_.reset();
    return ring;
}

bool IdleAlarm::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != firstEvent_ + XCB_SYNC_ALARM_NOTIFY)
        return false;
    const auto* notice = reinterpret_cast<const xcb_sync_alarm_notify_event_t*>(event);
    if (notice->alarm != alarm_)
        return false;
    // An event carries the sequence number of the last request the server had handled; one
    // from before the last arm() answers an older question.
    const auto since = static_cast<std::uint16_t>(notice->sequence - armedSequence_);
    if (since >= 0x8000)
        return false;
    const std::int64_t idle = joined(notice->counter_value);
    ring_ =
        IdleReading{static_cast<double>(std::max<std::int64_t>(idle, 0)) / 1000.0, bootSeconds()};
    return false;
}

}  // namespace orvane::platform::x11
