// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

#include "core/save_file.h"
#include "core/store.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fakes.h"

namespace orvane {

// The fakes a store runs on in a benchmark, and the store, started from a saved state (or from
// none) the way the program starts from its file. Knobs of the fakes that the start reads (the
// running applications, the clock) are set before start().
struct BenchStore {
    OrvaneStore& start(const std::optional<OrvaneState>& saved = std::nullopt,
                       Calendars* calendars = nullptr, RandomSource* random = nullptr) {
        if (saved) {
            const auto path = files.home / "Orvane" / "orvane.json";
            (void)files.createFolders(path.parent_path());
            (void)files.writeAtomically(path, SaveFile::encode(*saved).value());
        }
        store = std::make_unique<OrvaneStore>(StoreServices{
            files, clock, timers, notifications, input, applications, calendars, random});
        return *store;
    }

    platform::FakeFiles files;
    platform::FakeClock clock;
    platform::FakeTimers timers;
    platform::FakeNotifications notifications;
    platform::FakeInput input;
    platform::FakeApplications applications;
    std::unique_ptr<OrvaneStore> store;
};

}  // namespace orvane
