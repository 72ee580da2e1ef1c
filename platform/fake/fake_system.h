// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/power.h"
#include "platform/processes.h"
#include "platform/settings.h"

namespace orvane::platform {

// Settings in a map; booleans kept as "true" and "false", as the real file keeps them. Counts the
// writes the real file would make.
class FakeSettings final : public Settings {
  public:
    std::optional<std::string> text(const std::string& key) const override {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<bool> boolean(const std::string& key) const override {
        const auto value = text(key);
        if (value == "true")
            return true;
        if (value == "false")
            return false;
        return std::nullopt;
    }
    void setText(const std::string& key, const std::string& value) override {
        values[key] = value;
        ++writes;
    }
    void setBoolean(const std::string& key, bool value) override {
        values[key] = value ? "true" : "false";
        ++writes;
    }
    void remove(const std::string& key) override {
        values.erase(key);
        ++writes;
    }
    void setTexts(const std::vector<std::pair<std::string, std::string>>& changes) override {
        for (const auto& [key, value] : changes)
            values[key] = value;
        ++writes;
    }
    void removeAll(const std::vector<std::string>& keys) override {
        for (const auto& key : keys)
            values.erase(key);
        ++writes;
    }

    std::map<std::string, std::string> values;
    int writes = 0;
};

// Runs nothing: every call is recorded and answered by respond, or as a tool that could not be
// started when respond is unset.
class FakeProcesses final : public Processes {
  public:
    struct Call {
        std::string program;
        std::vector<std::string> arguments;
        double timeLimit = 0;
    };
    using Responder =
        std::function<ProcessOutcome(const std::string&, const std::vector<std::string>&)>;

    using Processes::run;
    ProcessOutcome run(const std::string& program, const std::vector<std::string>& arguments,
                       double timeLimitSeconds) override {
        calls.push_back({program, arguments, timeLimitSeconds});
        return respond ? respond(program, arguments) : ProcessOutcome{notStarted, {}};
    }

    // The argument lists of the calls so far, in order.
    std::vector<std::vector<std::string>> argumentLists() const {
        std::vector<std::vector<std::string>> lists;
        for (const Call& call : calls)
            lists.push_back(call.arguments);
        return lists;
    }

    Responder respond;
    std::vector<Call> calls;
};

class FakePower final : public Power {
  public:
    std::optional<BatteryCapacity> firstBattery() const override { return battery; }

    std::optional<BatteryCapacity> battery;
};

}  // namespace orvane::platform
