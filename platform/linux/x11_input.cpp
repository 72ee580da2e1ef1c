// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_input.h"

#include <xcb/screensaver.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/posix/system_clock.h"

namespace orvane::platform {

namespace {

// Stands for "no source answered" in seconds, about 31 years. ask() compares ages with it to
// decide whether there is a reading worth keeping, and any ordinary limit given to inputWithin()
// is far below it, so silence counts as idle.
constexpr double unknownIdle = 1e9;

// Idle seconds from the session bus, or nothing when no idle monitor answers in time.
std::optional<double> busIdle() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    // The limit holds for each call by itself, so two silent monitors can block the caller for
    // twice as long.
    const int timeout = x11::Connection::timeLimitMilliseconds;

    QDBusMessage mutter = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Mutter.IdleMonitor"),
        QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
        QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"));
    const QDBusReply<qulonglong> milliseconds = bus.call(mutter, QDBus::Block, timeout);
    if (milliseconds.isValid())
        return static_cast<double>(milliseconds.value()) / 1000.0;

    QDBusMessage screenSaver = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"));
    const QDBusReply<uint> seconds = bus.call(screenSaver, QDBus::Block, timeout);
    if (seconds.isValid())
        return static_cast<double>(seconds.value());
    return std::nullopt;
}

}  // namespace

X11Input::X11Input() {
    if (x11_.usable()) {
        // Asked once with a time limit; xcb's own lookup that follows then answers from a
        // server known to respond, and caches the extension for every later request.
        constexpr std::string_view name = "MIT-SCREEN-SAVER";
        const auto asked = x11_.await<xcb_query_extension_reply_t>(
            xcb_query_extension(x11_.get(), static_cast<std::uint16_t>(name.size()), name.data()));
        if (asked && asked->present) {
            const xcb_query_extension_reply_t* extension =
                xcb_get_extension_data(x11_.get(), &xcb_screensaver_id);
            screenSaver_ = extension && extension->present;
        }
    }
    // Either sign of a Wayland session is enough. The screen-saver extension then becomes the
    // fallback, and idle() leaves `fromServer` false even when that fallback answers.
    busFirst_ = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::optional<double> X11Input::screenSaverIdle() const {
    if (!screenSaver_)
        return std::nullopt;
    const auto info = x11_.await<xcb_screensaver_query_info_reply_t>(
        xcb_screensaver_query_info(x11_.get(), x11_.root()));
    if (!info)
        return std::nullopt;
    return static_cast<double>(info->ms_since_user_input) / 1000.0;
}

std::optional<double> X11Input::idle(bool& fromServer) const {
    fromServer = false;
    if (busFirst_) {
        if (auto seconds = busIdle())
            return seconds;
        return screenSaverIdle();
    }
    if (auto seconds = screenSaverIdle()) {
        fromServer = true;
        return seconds;
    }
    return busIdle();
}

double X11Input::secondsSinceLastInput() const {
    bool fromServer = false;
    return idle(fromServer).value_or(unknownIdle);
}

// `now` is the caller's clock reading from before the question. An age of 10 s stored with a `now`
// of 100 is counted as 15 s at 105, even if the answer itself took a moment to come.
double X11Input::ask(double now, bool& fromServer) const {
    const double age = idle(fromServer).value_or(unknownIdle);
    // Taken before asking, the reading's time makes its age an upper bound later on.
    if (age < unknownIdle)
        lastReading_ = x11::IdleReading{age, now};
    else
        lastReading_.reset();
    return age;
}

// Works from the cheapest evidence to the dearest: a ring of the alarm, the last reading aged by
// the clock, the armed alarm's silence, then a real question. With a limit of 300 s and a reading
// of 10 s taken at 100, calls before 390 return true without asking.
bool X11Input::inputWithin(double seconds) const {
    if (alarm_) {
        // Collected first, because a ring both supplies a fresh reading and ends the quiet period
        // that would otherwise return false below.
        if (const auto ring = alarm_->takeRing()) {
            lastReading_ = ring;
            idleUntilAlarm_ = false;
        }
    }
    const double now = bootSeconds();
    if (lastReading_ && lastReading_->age + (now - lastReading_->at) < seconds)
        return true;
    // The alarm's silence speaks for the limit it was armed with; another limit has to arm it anew
    // and ask again.
    if (idleUntilAlarm_ && idleLimit_ == seconds)
        return false;
    idleUntilAlarm_ = false;
    if (alarm_)
        alarm_->arm(seconds);
    bool fromServer = false;
    double age = ask(now, fromServer);
    // `alarmTried_` keeps a server without the needed counter from being probed at each idle call.
    // The second question is needed because the first was asked before any alarm existed, so input
    // between the two would go unnoticed.
    if (age >= seconds && fromServer && !alarm_ && !alarmTried_) {
        // Set up the first time the session is found idle, then asked once more, after arming.
        alarmTried_ = true;
        alarm_ = x11::IdleAlarm::create(x11_);
        if (alarm_) {
            alarm_->arm(seconds);
            age = ask(bootSeconds(), fromServer);
        }
    }
    // An answer from the session bus does not qualify, since the alarm watches the X server's
    // counter. Without this state the next call simply asks again.
    if (alarm_ && fromServer && age >= seconds) {
        idleUntilAlarm_ = true;
        idleLimit_ = seconds;
    }
    return age < seconds;
}

MouseButtons X11Input::mouseButtons() const {
    if (!x11_.usable())
        return {};
    const auto pointer =
        x11_.await<xcb_query_pointer_reply_t>(xcb_query_pointer(x11_.get(), x11_.root()));
    if (!pointer)
        return {};
    return {(pointer->mask & XCB_BUTTON_MASK_1) != 0, (pointer->mask & XCB_BUTTON_MASK_3) != 0};
}

}  // namespace orvane::platform
