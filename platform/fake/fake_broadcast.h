// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/broadcast.h"

namespace orvane::platform {

// A session of one: posts are recorded, and deliver() plays the part of another program's post.
class FakeBroadcast final : public Broadcast {
  public:
    bool claimName() override {
        claimed = !nameTaken;
        return claimed;
    }
    void observe(std::string_view name, std::function<void()> receive) override {
        observers.insert_or_assign(std::string(name), std::move(receive));
    }
    void onActivationRequest(std::function<void()> activate) override {
        activation = std::move(activate);
    }
    bool ownerRunning() const override { return nameTaken || claimed; }
    void post(std::string_view name) override { posted.emplace_back(name); }
    void requestActivation() override { ++activationRequests; }

    // Another program posts a notification of this name.
    void deliver(std::string_view name) {
        if (const auto found = observers.find(name); found != observers.end() && found->second)
            found->second();
    }
    // Another start of the program asks this one to show itself.
    void activate() {
        if (claimed && activation)
            activation();
    }

    bool nameTaken = false;  // another process holds the name
    bool claimed = false;
    std::map<std::string, std::function<void()>, std::less<>> observers;
    std::function<void()> activation;
    std::vector<std::string> posted;
    int activationRequests = 0;
};

}  // namespace orvane::platform
