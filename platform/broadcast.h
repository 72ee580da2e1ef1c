// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

namespace orvane::platform {

// Session-wide notifications between programs (Pivlo to Orvane), and Orvane's single instance.
//
// Orvane claims its application identifier on the session; a second start that finds the name
// taken asks the owner to show itself (requestActivation) and quits. Pivlo asks whether the
// name has an owner and posts its notification. Any program of the user's session can post a
// notification or ask for activation: receivers act only on the names they observe.
class Broadcast {
  public:
    virtual ~Broadcast() = default;

    // Takes the application identifier as this process's name on the session. False only when
    // another process holds it: without a session bus, or when the bus does not answer, there
    // is no other instance to defer to, and the answer is true.
    virtual bool claimName() = 0;

    // Calls receive on the main thread each time a notification of that exact name arrives, for
    // as long as this object lives. A second call for the same name replaces the first.
    virtual void observe(std::string_view name, std::function<void()> receive) = 0;

    // Calls activate on the main thread each time another start of the program asks the one
    // that holds the name to show itself. Needs a successful claimName().
    virtual void onActivationRequest(std::function<void()> activate) = 0;

    // Whether some process holds the application identifier on the session.
    virtual bool ownerRunning() const = 0;

    // Posts a notification to every observer on the session. When this returns the message has
    // left the process, so the caller may exit at once. No answer is awaited.
    virtual void post(std::string_view name) = 0;

    // Asks the process that holds the name to show itself; as post(), nothing is awaited.
    virtual void requestActivation() = 0;
};

}  // namespace orvane::platform
