// SPDX-License-Identifier: GPL-3.0-or-later
// Rebuilding the running-applications list, as the store's tick does every 5 seconds, with 30
// xterms open on a private Xvfb + openbox session that this program starts and stops itself.
// Three cases: a rebuild with nothing changed (the usual tick), a rebuild after one window's
// properties changed, and the first build of a fresh list (every window read and matched). Two
// more give the scale: one X round trip with a time limit, as the services make them, and one
// that blocks.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/linux/gio_desktop_entries.h"
#include "platform/linux/x11_applications.h"
#include "platform/posix/posix_files.h"

// POSIX leaves this declaration to the program. The variables adoptSession sets end up here, so
// programs that run starts afterwards inherit them.
extern char** environ;

namespace {

using orvane::platform::GioDesktopEntries;
using orvane::platform::X11Applications;

constexpr int windowCount = 30;

// Starts a program, waits for it and returns its exit code, or -1 if it could not be started or
// was ended by a signal. The first argument must be a path, since posix_spawn does not search
// PATH.
int run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument array must end with a null pointer. The others point into the caller's strings,
    // which outlive the call.
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The session's DISPLAY, bus and test folders, for this process and the xterms it starts.
bool adoptSession(const std::filesystem::path& folder) {
    QFile env(QString::fromStdString((folder / "env").string()));
    if (!env.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : env.readAll().split('\n')) {
        const auto equals = line.indexOf('=');
        // Skips lines with no equals sign (-1) or no name before it (0). Only the first sign
        // splits, so A=b=c sets A to b=c.
        if (equals > 0)
            qputenv(line.left(equals).constData(), line.mid(equals + 1));
    }
    return true;
}

// What main hands to each benchmark. It owns none of the three pointers: the first two refer to
// main's locals and the connection is Qt's, so all must live until the benchmarks have run.
struct Desktop {
    GioDesktopEntries* entries;
    X11Applications* applications;
    xcb_connection_t* connection;
    std::vector<xcb_window_t> windows;
};

// Reads the window list that the window manager keeps on the root window. 16 is the length of the
// property's name, and the replies are freed with free, as xcb requires.
std::vector<xcb_window_t> clientWindows(xcb_connection_t* c) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 16, "_NET_CLIENT_LIST"), nullptr),
        &std::free);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> list(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1024), nullptr),
        &std::free);
    const auto* first = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    // The length is in bytes and a window id takes four, so 30 windows arrive as 120 bytes.
    return {first, first + xcb_get_property_value_length(list.get()) / 4};
}

void unchanged(benchmark::State& state, Desktop* desktop) {
    // Takes in whatever changed earlier, so that the timed calls find nothing new.
    desktop->applications->running();
    for (auto _ : state)
        benchmark::DoNotOptimize(desktop->applications->running());
    state.counters["apps"] = static_cast<double>(desktop->applications->running().size());
}

// One window's _GTK_APPLICATION_ID changes between rebuilds, so that window is read and matched
// again; only the rebuild is timed.
void oneWindowChanged(benchmark::State& state, Desktop* desktop) {
    xcb_connection_t* c = desktop->connection;
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 19, "_GTK_APPLICATION_ID"), nullptr),
        &std::free);
    std::size_t turn = 0;
    for (auto _ : state) {
        // The first pass gives window 0 the id bench-1; with 30 windows, the 31st returns to it
        // with bench-31, so the value written always differs from the last.
        const xcb_window_t window = desktop->windows[turn++ % desktop->windows.size()];
        const std::string id = "bench-" + std::to_string(turn);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(id.size()), id.data());
        // xcb buffers requests. Waiting for this reply sends the change and, as the server handles
        // a connection's requests in order, proves that it has been applied.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // Let Qt deliver the change report before the clock starts.
        for (int i = 0; i < 5; ++i) {
            QThread::usleep(200);
            QCoreApplication::processEvents();
        }
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(desktop->applications->running());
        // Used as the result because main registers this benchmark with UseManualTime; the
        // property change and the pauses of at least a millisecond stay out of it.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void roundTrip(benchmark::State& state, Desktop*) {
    // Opened before the loop, so connecting is not part of the measured round trip.
    const orvane::platform::x11::Connection x11;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            x11.await<xcb_get_input_focus_reply_t>(xcb_get_input_focus(x11.get())));
}

// The same request as in roundTrip, but on Qt's connection and with xcb's plain wait, which has no
// time limit.
void blockingRoundTrip(benchmark::State& state, Desktop* desktop) {
    for (auto _ : state)
        std::free(xcb_get_input_focus_reply(desktop->connection,
                                            xcb_get_input_focus(desktop->connection), nullptr));
}

void firstBuild(benchmark::State& state, Desktop* desktop) {
    for (auto _ : state) {
        // A new list for each pass, over the catalogue that main already built, so constructing
        // that catalogue is not timed.
        X11Applications fresh(*desktop->entries);
        benchmark::DoNotOptimize(fresh.running());
    }
}

}  // namespace

// The order matters: the session must run and its variables be set before QApplication connects to
// the display, and the windows must exist before the benchmarks are registered.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);

    // Next to the program, so that a run that died is cleaned up by the next one's start.
    std::error_code error;
    // If the link cannot be read, this becomes a relative path, so the error is checked before the
    // folder is used.
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() /
        "running-apps-session";
    if (error)
        return 1;
    const std::string scripts = ORVANE_SOURCE_DIR "/tests/desktop/";
    // The env file is read only once the start script has succeeded.
    if (run({scripts + "session-start", folder.string()}) != 0 || !adoptSession(folder)) {
        std::fprintf(stderr, "bench_running_apps: cannot start a private desktop session\n");
        return 1;
    }
    // Set before QApplication, which picks its platform when constructed; the X11 native interface
    // used below needs xcb.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Stays 1 unless the benchmarks run.
    int status = 1;
    {
        // The block closes before session-stop, so everything that talks to the X server is gone
        // while the server still runs.
        QApplication application(argc, argv);
        std::vector<std::unique_ptr<QProcess>> xterms;
        for (int i = 0; i < windowCount; ++i) {
            auto xterm = std::make_unique<QProcess>();
            xterm->setStandardOutputFile(QProcess::nullDevice());
            xterm->setStandardErrorFile(QProcess::nullDevice());
            // Ten windows to a row: number 23 opens at +120+240. The sleep keeps each xterm open
            // for up to an hour.
            xterm->start(QStringLiteral("/usr/bin/xterm"),
                         {QStringLiteral("-geometry"),
                          QStringLiteral("20x4+%1+%2").arg(40 * (i % 10)).arg(120 * (i / 10)),
                          QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("3600")});
            xterms.push_back(std::move(xterm));
        }
        GioDesktopEntries entries(orvane::platform::applicationFolders(
            orvane::platform::PosixFiles::fromEnvironment().dataHome()));
        X11Applications applications(entries);
        auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
        Desktop desktop{&entries, &applications, x11->connection(), {}};
        // Gives the windows at least ten seconds (1000 waits of 10 ms) to appear, and goes on as
        // soon as all are listed.
        for (int waited = 0; waited < 1000 && applications.running().size() < windowCount;
             ++waited) {
            QThread::msleep(10);
            QCoreApplication::processEvents();
        }
        desktop.windows = clientWindows(desktop.connection);
        // Checked again because the wait may also have ended by running out of turns.
        if (applications.running().size() >= windowCount) {
            // Registered here rather than with BENCHMARK because each needs the desktop that
            // exists only now.
            benchmark::RegisterBenchmark("runningApps/unchanged", unchanged, &desktop)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("runningApps/oneWindowChanged", oneWindowChanged, &desktop)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("x11/roundTrip", roundTrip, &desktop)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("x11/blockingRoundTrip", blockingRoundTrip, &desktop)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("runningApps/firstBuild", firstBuild, &desktop)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RunSpecifiedBenchmarks();
            status = 0;
        } else {
            std::fprintf(stderr, "bench_running_apps: only %zu of %d xterms appeared\n",
                         applications.running().size(), windowCount);
        }
        // Waiting after the kill makes sure that each xterm has ended before its QProcess is
        // destroyed.
        for (auto& xterm : xterms) {
            xterm->kill();
            xterm->waitForFinished();
        }
    }
    // Also reached when too few xterms appeared, so the session is stopped in that case too.
    run({scripts + "session-stop", folder.string()});
    benchmark::Shutdown();
    return status;
}
