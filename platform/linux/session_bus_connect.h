// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace orvane::platform {

// Makes the toolkit's session bus connection on a thread of its own. Connecting (the socket, the
// authentication, the Hello call) blocks whoever asks for the bus first, for a few round trips to
// the bus daemon; asked here, it goes on while the start does other work, and the main thread's
// first use of the bus finds the connection made or waits only for the rest of it. Start it once
// the bus is known to answer and the QApplication exists.
class SessionBusConnect {
  public:
    SessionBusConnect();
    SessionBusConnect(const SessionBusConnect&) = delete;
    SessionBusConnect& operator=(const SessionBusConnect&) = delete;
    ~SessionBusConnect();

  private:
    std::thread connector_;
};

}  // namespace orvane::platform
