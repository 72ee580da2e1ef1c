// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/child_process.h"

namespace orvane::testing {

// Waits for something the X server or another program does, letting Qt handle events
// meanwhile; false when it has not happened within the bound.
template <class Predicate>
bool eventually(Predicate&& done, int milliseconds = 10'000) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        if (clock.elapsed() > milliseconds)
            return false;
        QThread::msleep(10);
    }
}

// Requests sent on the connection while act runs, from the sequence numbers of two no-ops around
// it. Nothing else sends on Qt's connection meanwhile: the main thread is busy with act.
template <class Act>
unsigned requestsDuring(xcb_connection_t* connection, Act&& act) {
    const unsigned before = xcb_no_operation(connection).sequence;
    act();
    const unsigned after = xcb_no_operation(connection).sequence;
    return after - before - 1;
}

// Direct questions to the X server, independent of the code under test.
class X11Probe {
  public:
    X11Probe() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection_ = x11 ? x11->connection() : nullptr;
        if (connection_)
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    xcb_atom_t atom(const std::string& name) const {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()),
                                name.c_str()),
                nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::vector<std::uint32_t> items(xcb_window_t window, const std::string& property) const {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, atom(property),
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                                   nullptr),
            &std::free);
        if (!reply || reply->format != 32)
            return {};
        const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return {first, first + xcb_get_property_value_length(reply.get()) / 4};
    }

    xcb_window_t activeWindow() const {
        const auto active = items(root_, "_NET_ACTIVE_WINDOW");
        return active.empty() ? 0 : active[0];
    }

    // The managed window of a process, once the window manager lists it.
    std::optional<xcb_window_t> windowOf(std::int64_t processId) const {
        for (const auto window : items(root_, "_NET_CLIENT_LIST")) {
            const auto pid = items(window, "_NET_WM_PID");
            if (!pid.empty() && pid[0] == processId)
                return window;
        }
        return std::nullopt;
    }

    // The managed window whose WM_NAME is the title.
    std::optional<xcb_window_t> windowTitled(const std::string& title) const {
        for (const auto window : items(root_, "_NET_CLIENT_LIST")) {
            if (text(window, XCB_ATOM_WM_NAME) == title)
                return window;
        }
        return std::nullopt;
    }

    std::string text(xcb_window_t window, xcb_atom_t property) const {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                   nullptr),
            &std::free);
        if (!reply || reply->format != 8)
            return {};
        return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
    }

    // Asks the window manager to add or remove a _NET_WM_STATE atom, as a pager would.
    void changeState(xcb_window_t window, bool add, const std::string& state) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("_NET_WM_STATE");
        event.data.data32[0] = add ? 1 : 0;
        event.data.data32[1] = atom(state);
        event.data.data32[3] = 2;
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

// A program of the test's own with a top-level window, killed at the end of the test.
class TestProgram {
  public:
    // How the program's managed window is found.
    using Finder = std::function<std::optional<xcb_window_t>(const X11Probe&, std::int64_t pid)>;

    TestProgram(const QString& program, const QStringList& arguments, Finder finder)
        : process_(program, arguments), finder_(std::move(finder)) {}

    std::int64_t processId() const { return process_.processId(); }

    // Waits until the window manager manages the window; 0 when it never appears.
    xcb_window_t window(const X11Probe& probe) {
        if (window_ == 0)
            eventually([&] { return (window_ = finder_(probe, processId()).value_or(0)) != 0; });
        return window_;
    }

  protected:
    ChildProcess process_;

  private:
    Finder finder_;
    xcb_window_t window_ = 0;
};

// An xterm of its own.
class Xterm : public TestProgram {
  public:
    explicit Xterm(const QStringList& options = {})
        : TestProgram(QStringLiteral("/usr/bin/xterm"),
                      options + QStringList{QStringLiteral("-e"), QStringLiteral("sleep"),
                                            QStringLiteral("600")},
                      [](const X11Probe& probe, std::int64_t pid) { return probe.windowOf(pid); }) {
    }
};

// A program whose windows carry no _NET_WM_PID, as Xt and Tk programs make them: xcalc, or Tk's
// wish running a script that gives its window a title. Found by the title.
class PidlessProgram : public TestProgram {
  public:
    enum class Kind { xcalc, tk };

    PidlessProgram(Kind kind, const QString& title,
                   const QString& geometry = QStringLiteral("+100+100"))
        : TestProgram(kind == Kind::xcalc ? QStringLiteral("/usr/bin/xcalc")
                                          : QStringLiteral("/usr/bin/wish"),
                      kind == Kind::xcalc ? QStringList{QStringLiteral("-title"), title,
                                                        QStringLiteral("-geometry"), geometry}
                                          : QStringList{},
                      [title = title.toStdString()](const X11Probe& probe, std::int64_t) {
                          return probe.windowTitled(title);
                      }) {
        // wish reads its script from standard input, which stays open while it runs.
        if (kind == Kind::tk) {
            process_.write(QStringLiteral("wm title . {%1}\nwm geometry . 320x240%2\n"
                                          "label .l -text {No _NET_WM_PID}\npack .l\n")
                               .arg(title, geometry)
                               .toUtf8());
        }
    }
};

// Runs xdotool with an argument list and waits for it.
inline bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("/usr/bin/xdotool"), arguments);
    return tool.waitForFinished() && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

}  // namespace orvane::testing
