// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace orvane::platform {

namespace {

// Carries a signal into the event loop through a pipe: the handler writes a byte, the notifier
// wakes on it, and quit runs as ordinary code outside the handler. The pipe and notifier must
// exist before the handlers are installed, and the handlers must go before the pipe is closed.
constexpr std::array<int, 3> quitSignals{SIGTERM, SIGINT, SIGHUP};

// The write end of the self-pipe; a signal handler can reach nothing but a plain variable.
volatile sig_atomic_t wakeFd = -1;

void onSignal(int) {
    // write() may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const char byte = 1;
    if (wakeFd >= 0) [[maybe_unused]]
        auto written = ::write(wakeFd, &byte, 1);
    errno = saved;
}

}  // namespace

struct QuitSignals::Impl {
    std::array<int, 2> pipe{-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
};

QuitSignals::QuitSignals(std::function<void()> quit) : impl_(std::make_unique<Impl>()) {
    // Without a pipe no handler is installed, so the signals keep the handling they had.
    if (::pipe2(impl_->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeFd = impl_->pipe[1];
    impl_->notifier = std::make_unique<QSocketNotifier>(impl_->pipe[0], QSocketNotifier::Read);
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated,
                     [fd = impl_->pipe[0], quit = std::move(quit)] {
                         // Empties the pipe, so several signals waiting together cause one quit
                         // call. The non-blocking read ends the loop.
                         char buffer[16];
                         while (::read(fd, buffer, sizeof buffer) > 0) {
                         }
                         quit();
                     });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : quitSignals)
        ::sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    for (const int signal : quitSignals)
        ::signal(signal, SIG_DFL);
    wakeFd = -1;
    impl_->notifier.reset();
    for (const int fd : impl_->pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

}  // namespace orvane::platform
